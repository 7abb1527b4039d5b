/*
 * Freezes and heals the player after a hit that leaves HP low, then applies the push conditions to
 * nearby enemies. The damage event starts two routines side by side: one runs the stasis from
 * ChronostasisOn through the heal ticks to ChronostasisOff and the push, the other counts the
 * cooldown down. Both hold the component by handle, since it can go away while they wait. What
 * ChronostasisOn takes from the player, ChronostasisOff must give back, also when the effect is
 * removed midway.
 */
#include "set_effects/chronostasis.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/heal_type.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "set_effects/set_effect_hit.h"

#include <cmath>

namespace Duskreach::SetEffects {

void GearSetChronostasis::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearChronostasisComponent>(user, "ChronostasisGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer), true);
}

std::string GearSetChronostasis::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), activationThreshold, duration, healParam,
                                 healTick);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetChronostasis::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetChronostasis>();
    asset->ReadCommon(data);
    ReadMember(data, "activationThreshold", asset->activationThreshold);
    ReadMember(data, "cooldown", asset->cooldown);
    ReadMember(data, "duration", asset->duration);
    ReadMember(data, "healParam", asset->healParam);
    ReadMember(data, "healTick", asset->healTick);
    ReadMember(data, "chronoPush", asset->chronoPush);
    return asset;
}

void GearChronostasisComponent::InitializeComponent(const GearSetChronostasis& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    inRun_ = true;
    character_ = Foundation::Utils::Character();
    Player::Character* c = character();
    if (c && c->sprite) originalColor_ = c->sprite->color();
    activationThreshold_ = asset.activationThreshold / 100.f;
    healParam_ = asset.healParam / 100.f;
    cooldown_ = asset.cooldown;
    duration_ = asset.duration;
    healTick_ = asset.healTick;
    // Written as a negated >= so that a NaN tick is caught as well. The stasis loop advances by
    // healTick_, so with zero or a negative tick it would never reach its duration.
    if (!(healTick_ >= GearSetChronostasis::kShortestTick)) {
        Engine::Log::Error("Chronostasis heal tick {} is too short; one frame is used", asset.healTick);
        healTick_ = GearSetChronostasis::kShortestTick;
    }
    chronoPush_ = asset.chronoPush;
    currentCooldown_ = 0.f;
    onCooldown_ = false;
    totalHeals_ = 0;
    if (c && c->combatEvents) Keep(c->combatEvents->OnTakeDamage.Subscribe(this, &GearChronostasisComponent::OnTakeDamage));
}

void GearChronostasisComponent::OnTakeDamage(float hpFraction, int, const Combat::DamageResult&) {
    if (hpFraction > activationThreshold_ || onCooldown_) return;
    // Old routines are stopped before new ones take over their handles, so no two stasis loops or
    // countdowns change the same fields at once.
    cooldownHandle_.Kill();
    chronostasisHandle_.Kill();
    chronostasisHandle_ = Engine::Routines::Start(*this, ActivateChronostasis(this));
    cooldownHandle_ = Engine::Routines::Start(*this, StartCooldown(this));
}

void GearChronostasisComponent::ChronostasisOn() {
    Player::Character* c = character();
    if (!c) return;
    inStasis_ = true;
    if (c->combatEvents) c->combatEvents->InvokeConditionsCleansedEvent(true, Combat::ConditionType::None);
    if (c->health) c->health->UnDamageable();
    c->SetPerfectImmunity(true);
    if (c->playerController) c->playerController->SetEnableCharacter(false);
    if (c->animator) c->animator->SetSpeed(0.f);
    const Combat::EntityStats* stats = playerStats();
    // The heal per tick is worked out once, so a change of MAG during the stasis does not alter
    // it. The fraction is cut off: MAG 57 at 10 percent gives 5, not 6. Without stats each tick
    // heals 0.
    heal_ = stats ? static_cast<int>(std::trunc(stats->StatValue(Combat::Stats::MAG) * healParam_)) : 0;
}

Engine::Routine GearChronostasisComponent::ActivateChronostasis(Engine::Handle<GearChronostasisComponent> self) {
    self->ChronostasisOn();
    float elapsed = 0.f;
    // elapsed grows before the wait, so the first heal comes at once and a tick that has begun is
    // waited out in full. Duration 3 with tick 1 heals at 0, 1 and 2 seconds and ends at 3; with
    // tick 2 it heals at 0 and 2 and ends at 4.
    while (self && elapsed < self->duration_) {
        elapsed += self->healTick_;
        Player::Character* c = self->character();
        if (!c) break;
        if (c->health) c->health->Heal(static_cast<float>(self->heal_), Combat::HealType::ChronoStasisHeal);
        self->totalHeals_ += self->heal_;
        if (c->sprite) c->sprite->SetColor(self->chronoColor);
        // Protection and the control lock are set again on every tick, so if other code lifts them
        // in between, that lasts no longer than one tick.
        if (c->health) c->health->UnDamageable();
        c->SetPerfectImmunity(true);
        if (c->playerController) c->playerController->SetEnableCharacter(false);
        co_await Engine::WaitSeconds(self->healTick_);
    }
    if (!self) co_return;
    self->ChronostasisOff();
    self->KnockbackEnemiesAround();
}

void GearChronostasisComponent::ChronostasisOff() {
    // Without a stasis in progress there is nothing to give back, so removing the effect at
    // another time leaves the player's immunity and control as they are.
    if (!inStasis_) return;
    inStasis_ = false;
    Player::Character* c = character();
    if (!c) return;
    if (c->sprite) c->sprite->SetColor(originalColor_);
    if (c->health) c->health->Damageable();
    c->SetPerfectImmunity(false);
    if (c->playerController) c->playerController->SetEnableCharacter(true);
    if (c->animator) c->animator->SetSpeed(1.f);
}

void GearChronostasisComponent::KnockbackEnemiesAround() {
    Player::Character* c = character();
    Combat::EntityStats* player = playerStats();
    if (!c || !player) return;
    look.Play(c->object().position());
    const Engine::Vec3 at = c->object().position();
    const Passives::AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive) {
        if (!Alive(enemy)) continue;
        const Engine::Vec3 d = enemy->object().position() - at;
        // Squared lengths are compared, which needs no root: an enemy 3 units away gives 9 and is
        // pushed, one exactly 4 away gives 16 and is not.
        if (d.x * d.x + d.y * d.y + d.z * d.z >= GearSetChronostasis::kPushReachSquared) continue;
        if (Combat::CombatEvents* events = enemy->object().GetComponent<Combat::CombatEvents>()) chronoPush_.ApplyStateConditionEffect(events, player);
    }
}

Engine::Routine GearChronostasisComponent::StartCooldown(Engine::Handle<GearChronostasisComponent> self) {
    self->onCooldown_ = true;
    // The countdown runs in the field itself because the display reads it. The last step can
    // overshoot below zero, hence the plain reset to 0 after the loop.
    self->currentCooldown_ = self->cooldown_;
    while (self && self->currentCooldown_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentCooldown_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCooldown_ = 0.f;
    self->onCooldown_ = false;
}

void GearChronostasisComponent::UndoEffect() {
    // No stasis outlives its effect: the player is given back whole before the object goes.
    chronostasisHandle_.Kill();
    cooldownHandle_.Kill();
    if (inRun_) ChronostasisOff();
}

std::string GearChronostasisComponent::GetDescription() {
    return Engine::Format(Foundation::Utils::LocalizeString("GS_Chronostasis_02", "Table_GearSets"), activationThreshold_ * 100.f, duration_,
                          healParam_ * 100.f, healTick_, totalHeals_);
}

}  // namespace Duskreach::SetEffects
