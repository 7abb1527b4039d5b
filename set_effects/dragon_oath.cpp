/*
 * Fills a gauge from the player's steps and basic attacks and, when an attack finds it full with a
 * live enemy near, spends it on one delayed burst of burn damage. The asset half reads its numbers
 * from JSON and installs the component, which copies them and listens to the player's motion and
 * combat events. From there control passes from CheckActivation to ApplyAreaDamage and on to
 * StartCooldown. StartCooldown shares cooldownTimer_ with the event handlers, which add nothing to
 * the gauge while it is above zero.
 */
#include "set_effects/dragon_oath.h"

#include "combat/combat_events.h"
#include "combat/element.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/motion_events.h"
#include "combat/damage_calculator.h"
#include "combat/utils.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "enemies/enemy.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

// InitializeComponent has to run before InitializePassiveComponent, because the second does
// nothing until the first has set inRun_. If Install gives no component, nothing is set up or
// announced.
void GearSetDragonOath::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearDragonOathComponent>(user, "DragonOathGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    component->InitializePassiveComponent();
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Stacking));
}

// The radius is shown times 100, so 2.5 appears as 250; the other figures go in as stored.
std::string GearSetDragonOath::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), actionStacks, radius * 100.f,
                                 percentOfHpDamage, bossPercentOfHpDamage, burnDuration, cooldown) +
           "\n" + damageParams.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetDragonOath::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetDragonOath>();
    asset->ReadCommon(data);
    ReadMember(data, "actionStacks", asset->actionStacks);
    ReadMember(data, "percentOfHpDamage", asset->percentOfHpDamage);
    ReadMember(data, "bossPercentOfHpDamage", asset->bossPercentOfHpDamage);
    ReadMember(data, "radius", asset->radius);
    ReadMember(data, "cooldown", asset->cooldown);
    ReadMember(data, "burnDuration", asset->burnDuration);
    ReadMember(data, "damageParams", asset->damageParams);
    return asset;
}

// Outside a run scene inRun_ stays false and the numbers stay at zero, which leaves the component
// installed but idle.
void GearDragonOathComponent::InitializeComponent(const GearSetDragonOath& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    inRun_ = true;
    actionStacks_ = asset.actionStacks;
    percentOfHp_ = asset.percentOfHpDamage;
    bossPercentOfHp_ = asset.bossPercentOfHpDamage;
    radius_ = asset.radius;
    cooldown_ = asset.cooldown;
    burnDuration_ = asset.burnDuration;
    damageParams_ = asset.damageParams;
}

void GearDragonOathComponent::InitializePassiveComponent() {
    if (!inRun_) return;
    character_ = Foundation::Utils::Character();
    if (Player::Character* c = character()) {
        // Each event source is tested by itself: a character without motion events can still fill
        // the gauge by attacking.
        if (Combat::MotionEvents* motion = c->motionEvents.get()) Keep(motion->OnMotionStep.Subscribe(this, &GearDragonOathComponent::OnMotionStep));
        if (Combat::CombatEvents* events = c->combatEvents.get()) Keep(events->OnAutoAttack.Subscribe(this, &GearDragonOathComponent::OnAutoAttack));
    }
    currentStacks_ = 0;
    cooldownTimer_ = 0.f;
}

// Steps can fill the gauge but never start the breath, as only OnAutoAttack goes on to
// CheckActivation.
void GearDragonOathComponent::OnMotionStep() {
    if (cooldownTimer_ > 0.f) return;
    currentStacks_ = std::min(currentStacks_ + GearSetDragonOath::kStepStacks, actionStacks_);
}

// The stacks are added before the check, so the attack that fills the gauge can also set off the
// breath. The sum is capped: at 98 of 100 an attack would give 108, which is cut to 100.
void GearDragonOathComponent::OnAutoAttack(int, Engine::Vec3, float, bool) {
    if (cooldownTimer_ > 0.f) return;
    currentStacks_ = std::min(currentStacks_ + GearSetDragonOath::kAttackStacks, actionStacks_);
    CheckActivation();
}

void GearDragonOathComponent::CheckActivation() {
    Player::Character* c = character();
    if (currentStacks_ < actionStacks_ || !c) return;
    const Engine::Vec3 at = c->object().position();
    // Squared, to be compared with a squared distance: a radius of 2.5 plus the margin of 2 gives
    // 4.5, and so 20.25. An enemy exactly 4.5 away is not near enough.
    const float reach = (radius_ + GearSetDragonOath::kReachMargin) * (radius_ + GearSetDragonOath::kReachMargin);
    const Passives::AliveEnemies alive;
    const bool near = std::any_of(alive.begin(), alive.end(), [&](Combat::EnemyEntity* e) {
        if (!Alive(e)) return false;
        const Engine::Vec3 d = e->object().position() - at;
        return d.x * d.x + d.y * d.y + d.z * d.z < reach;
    });
    // With nobody near, the gauge stays full and the next attack tries again.
    if (!near) return;
    currentStacks_ = 0;
    Engine::Routines::Start(*this, ApplyAreaDamage(this));
}

// Waits 0.4 seconds in all, then strikes round the place where the player stands by then. The
// margin no longer counts here: an enemy 4 away can start a breath of radius 2.5 and still be
// missed. The cooldown follows even when nobody was hit.
Engine::Routine GearDragonOathComponent::ApplyAreaDamage(Engine::Handle<GearDragonOathComponent> self) {
    co_await Engine::WaitSeconds(0.3f);
    co_await Engine::WaitSeconds(0.1f);
    if (!self) co_return;
    Player::Character* c = self->character();
    Combat::EntityStats* player = self->playerStats();
    if (c && player) {
        self->look.Play(c->object().position(), self->radius_);
        ForEnemiesWithin(c->object().position(), self->radius_, GearSetDragonOath::kTargets, [&](Combat::EnemyEntity& enemy) {
            // Each enemy gets its own copy, because the HP share written into it depends on that
            // enemy's tier.
            Combat::DamageParameters param = self->damageParams_.Clone();
            param.damageType = Combat::Utils::AdaptiveDamage(*player);
            const Enemies::Enemy* e = enemy.AsEnemy().get();
            // Tier0 takes the boss share, by default 1 percent instead of 5. An entity with no
            // Enemy behind it takes the ordinary share.
            param.instanceHpPercentDamage = e && e->GetEnemyTier() == Enemies::EnemyTier::Tier0 ? self->bossPercentOfHp_ : self->percentOfHp_;
            param.instanceDamageBonus = player->StatValue(Combat::Stats::SKILL_DAMAGE);
            Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(param, player, enemy.entityStats.get());
            // Changed only after the calculation, which needs the type chosen from the player's
            // stats; the strike then goes out as burn damage.
            result.damageType = Combat::DamageType::Burn;
            if (!ApplyStrike(enemy, result, Player::PassiveCategory::None)) return;
            if (self) self->Count(result.damageAmount);
            if (Alive(&enemy)) Combat::Element::ApplyBurn(player, enemy.health.get(), self ? self->burnDuration_ : 0.f);
        });
    }
    if (!self) co_return;
    // Two cooldown routines running at once would both take time off cooldownTimer_ and end the
    // cooldown early.
    self->cooldownRoutine_.Kill();
    self->cooldownRoutine_ = Engine::Routines::Start(*self, StartCooldown(self));
}

// Takes the frame time off the timer once a frame; 8 seconds at 0.02 a frame last about 400
// frames. The handle is tested after each wait, since the component can be destroyed while the
// routine sleeps.
Engine::Routine GearDragonOathComponent::StartCooldown(Engine::Handle<GearDragonOathComponent> self) {
    self->cooldownTimer_ = self->cooldown_;
    while (self && self->cooldownTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->cooldownTimer_ -= Engine::Time::deltaTime();
    }
    // The last step usually lands a little below zero, so the timer is put back to exactly zero.
    if (self) self->cooldownTimer_ = 0.f;
}

std::string GearDragonOathComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_DragonOath_01", "Table_GearSets"), actionStacks_, radius_ * 100.f, percentOfHp_,
                         bossPercentOfHp_, burnDuration_, cooldown_);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
