/*
 * Turns a chosen reaction into a timed barrier that gathers shield from damage dealt, then into a
 * burst worth the whole shield, then into a cooldown. OnReactionTriggered starts StoneBarrier,
 * which on running out calls DealDamageToNearbyEnemies and starts StartCooldown. OnEnemyDamaged
 * works beside them and grants shield only while barrierActive_ is set. Barrier and cooldown count
 * down in the same currentTimer_, which works because the cooldown begins only after the barrier
 * has ended.
 */
#include "set_effects/earth_domain.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/reaction.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void GearSetEarthDomain::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearEarthDomainComponent>(user, "EarthDomainGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetEarthDomain::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), geoResonanceDuration, geoResonanceCooldown,
                                 percentOfDamageAsShield, range * 100.f);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetEarthDomain::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetEarthDomain>();
    asset->ReadCommon(data);
    ReadMember(data, "reactionTypes", asset->reactionTypes);
    ReadMember(data, "geoResonanceDuration", asset->geoResonanceDuration);
    ReadMember(data, "geoResonanceCooldown", asset->geoResonanceCooldown);
    ReadMember(data, "percentOfDamageAsShield", asset->percentOfDamageAsShield);
    ReadMember(data, "range", asset->range);
    return asset;
}

// Outside a run scene it returns before subscribing, so no event reaches the component and it
// stays idle.
void GearEarthDomainComponent::InitializeComponent(const GearSetEarthDomain& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    reactionTypes_ = asset.reactionTypes;
    duration_ = asset.geoResonanceDuration;
    cooldown_ = asset.geoResonanceCooldown;
    // Kept as a fraction from here on: 20 percent becomes 0.2. GetDescription multiplies it by 100
    // again for display.
    shieldShare_ = asset.percentOfDamageAsShield / 100.f;
    range_ = asset.range;
    using Foundation::GameStaticEvents;
    Keep(GameStaticEvents::OnReactionTriggered.Subscribe(this, &GearEarthDomainComponent::OnReactionTriggered));
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearEarthDomainComponent::OnEnemyDamaged));
}

// The order has to match GetPassiveData: damage dealt, shield granted, highest hit. The fourth
// value is not used by this set.
void GearEarthDomainComponent::LoadPassiveData(int value1, int value2, int value3, int) {
    damageDealt_ = value1;
    shieldGranted_ = value2;
    highestDamageDealt_ = value3;
}

// The bar fills while the barrier stands and drains during the cooldown: 2 of 5 barrier seconds
// left give 0.6, 4 of 10 cooldown seconds left give 0.4. When the set is ready it reads 1. A
// length of zero gives 0 instead of a division by zero.
float GearEarthDomainComponent::GetPassiveDisplayablePercent() const {
    if (onCooldown_) return cooldown_ > 0.f ? currentTimer_ / cooldown_ : 0.f;
    if (barrierActive_) return duration_ > 0.f ? 1.f - currentTimer_ / duration_ : 0.f;
    return 1.f;
}

void GearEarthDomainComponent::OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats*) {
    // A reaction during the barrier or the cooldown is dropped; it neither extends the barrier nor
    // is kept for later.
    if (!reaction || !IsPlayer(applier) || onCooldown_ || barrierActive_) return;
    if (std::find(reactionTypes_.begin(), reactionTypes_.end(), reaction->reactionType) == reactionTypes_.end()) return;
    // Set before the routine starts, so a second reaction is refused whenever the routine takes
    // its first step.
    barrierActive_ = true;
    barrierRoutine_.Kill();
    barrierRoutine_ = Engine::Routines::Start(*this, StoneBarrier(this));
}

void GearEarthDomainComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                              Player::PassiveCategory category, Player::SkillAction) {
    // The burst's own hits carry DiscardDamage, as may those of other effects; none of them feed
    // the shield.
    if (!barrierActive_ || category == Player::PassiveCategory::DiscardDamage) return;
    // With a share of 0.2 a hit of 52 gives 10.4, rounded to 10. A hit of 2 gives 0.4, rounded to
    // 0, and then no shield event is raised.
    const int shield = RoundHalfEven(static_cast<double>(shieldShare_) * result.damageAmount);
    Player::Character* c = character();
    if (!c || !c->combatEvents || shield <= 0) return;
    c->combatEvents->InvokeShieldRaisedEvent(shield);
    shieldGranted_ += shield;
}

// Counts the barrier down frame by frame, testing the handle after each wait because the component
// can be destroyed in between. The cooldown follows even if the burst found no character or no
// enemy.
Engine::Routine GearEarthDomainComponent::StoneBarrier(Engine::Handle<GearEarthDomainComponent> self) {
    self->barrierActive_ = true;
    self->currentTimer_ = self->duration_;
    while (self && self->currentTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->barrierActive_ = false;
    self->DealDamageToNearbyEnemies();
    // The burst runs other code through its strikes, so the component is checked once more before
    // its members are used.
    if (!self) co_return;
    self->cooldownRoutine_.Kill();
    self->cooldownRoutine_ = Engine::Routines::Start(*self, StartCooldown(self));
}

Engine::Routine GearEarthDomainComponent::StartCooldown(Engine::Handle<GearEarthDomainComponent> self) {
    self->onCooldown_ = true;
    self->currentTimer_ = self->cooldown_;
    while (self && self->currentTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentTimer_ -= Engine::Time::deltaTime();
    }
    if (self) self->onCooldown_ = false;
}

void GearEarthDomainComponent::DealDamageToNearbyEnemies() {
    Player::Character* c = character();
    Combat::EntityStats* player = playerStats();
    if (!c || !player || !c->health) return;
    // Worked out once, before the first strike, so each enemy takes the same full amount and the
    // shield is not divided among them. A shield of 200 with a skill damage stat of 0.25 gives
    // 250.
    const int damage = RoundHalfEven((1.0 + player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE)) * c->health->GetCurrentShield());
    const Engine::Vec3 at = c->object().position();
    look.Play(at, range_);
    Engine::Handle<GearEarthDomainComponent> self = this;
    ForEnemiesWithin(at, range_, GearSetEarthDomain::kTargets, [&](Combat::EnemyEntity& enemy) {
        const Combat::DamageResult result(player, enemy.entityStats.get(), damage, Combat::DamageType::Physical, false, false, false);
        // Tagged so that the burst gives no shield back and sets off no on-hit effects.
        if (ApplyStrike(enemy, result, Player::PassiveCategory::DiscardDamage) && self) self->Count(damage);
    });
    // Comes after the damage has been taken from the shield value, and also when no enemy was in
    // range: the shield is spent either way.
    if (self && c->combatEvents) c->combatEvents->InvokeShieldFallenEvent();
}

std::string GearEarthDomainComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_EarthDomain_01", "Table_GearSets"), duration_, cooldown_, shieldShare_ * 100.f, range_ * 100.f);
    sb_ += '\n';
    sb_ += TotalLines();
    // The placeholders are numbered against their order in the text: the label is argument 1 and
    // prints first, the amount is argument 0.
    sb_ += Engine::Format("\n{1}: {0}", Utils::FormatNumber10k(shieldGranted_, 1), Utils::LocalizeString("ShieldGranted", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::SetEffects
