/*
 * Turns the damage the player takes into a counterattack around them. ExecutePassiveAbility
 * installs the component and hands it the asset's values, and from then on the player's own damage
 * event drives it. OnTakeDamage sums the damage and, at the threshold and outside a cooldown,
 * starts two independent routines: StartCooldown blocks the next trigger, while CounterStrike
 * waits for the delay and then hits, heals and applies conditions enemy by enemy. Both routines
 * hold a handle to the component and test it after each wait, because the component may be gone by
 * then.
 */
#include "set_effects/shadow_bastion.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/heal_type.h"
#include "combat/utils.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetShadowBastion::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearShadowBastionComponent>(user, "ShadowBastionGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Stacking));
}

std::string GearSetShadowBastion::GetDescription() const {
    // The range is shown times 100, so 3 reads as 300. The heal is already a percentage here,
    // unlike in the component, which keeps it as a fraction.
    return Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), damageTakenThreshold, range * 100.f, healPercent,
                          cooldown) +
           "\n" + damageParameters.GetDescription() + conditionParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetShadowBastion::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetShadowBastion>();
    asset->ReadCommon(data);
    ReadMember(data, "damageParameters", asset->damageParameters);
    ReadMember(data, "conditionParameters", asset->conditionParameters);
    ReadMember(data, "damageTakenThreshold", asset->damageTakenThreshold);
    ReadMember(data, "healPercent", asset->healPercent);
    ReadMember(data, "range", asset->range);
    ReadMember(data, "cooldown", asset->cooldown);
    ReadMember(data, "effectDelay", asset->effectDelay);
    return asset;
}

void GearShadowBastionComponent::InitializeComponent(const GearSetShadowBastion& asset) {
    // Outside a run scene nothing is copied and no event is subscribed, so the set stays idle.
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    shadowParam_ = asset.damageParameters;
    shadowBind_ = asset.conditionParameters;
    // 20 percent becomes 0.2, ready to multiply a hit's damage.
    healPercent_ = asset.healPercent * 0.01f;
    range_ = asset.range;
    cooldown_ = asset.cooldown;
    effectDelay_ = asset.effectDelay;
    damageTakenThreshold_ = asset.damageTakenThreshold;
    currentDamageTaken_ = 0;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnTakeDamage.Subscribe(this, &GearShadowBastionComponent::OnTakeDamage));
}

void GearShadowBastionComponent::LoadPassiveData(int value1, int value2, int value3, int) {
    // The order must match the one GetPassiveData returns, or saved totals would come back in the
    // wrong fields. The fourth value is not used.
    damageDealt_ = value1;
    highestDamageDealt_ = value2;
    healedAmount_ = value3;
}

void GearShadowBastionComponent::OnTakeDamage(float, int, const Combat::DamageResult& hit) {
    // Gathered in every state, so a cooldown's damage can fire the first hit after it.
    currentDamageTaken_ += hit.damageAmount;
    // Reaching the threshold exactly is enough. With 300, hits of 120, 130 and 90 give 120, 250
    // and 340, so the third one triggers.
    if (currentDamageTaken_ < damageTakenThreshold_ || onCooldown_) return;
    // The old countdown is stopped first so that two of them never lower the same timer.
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, StartCooldown(this));
    // The whole sum is dropped, so the 40 above a threshold of 300 does not count towards the next
    // strike.
    currentDamageTaken_ = 0;
    Engine::Routines::Start(*this, CounterStrike(this));
}

Engine::Routine GearShadowBastionComponent::CounterStrike(Engine::Handle<GearShadowBastionComponent> self) {
    // The visual plays where the player stands now, but the strike below is centred on where they
    // stand after the delay.
    if (Player::Character* c = self->character()) self->look.Play(c->object().position(), self->range_);
    co_await Engine::WaitSeconds(self->effectDelay_);
    if (!self) co_return;
    // Character and stats are fetched after the wait, since either may have gone away during it.
    Player::Character* c = self->character();
    Combat::EntityStats* player = self->playerStats();
    if (!c || !player) co_return;
    // A clone takes the changes below. Written to shadowParam_ itself, the skill bonus would grow
    // with each strike.
    Combat::DamageParameters param = self->shadowParam_.Clone();
    // The player's stronger kind, whatever the asset says.
    param.damageType = Combat::Utils::AdaptiveDamage(*player);
    // Added, not multiplied: a multiplier of 1 and a stat of 0.25 give 1.25 for each enemy of this
    // strike.
    param.multiplier += player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    // A count this large puts no practical cap on the number of enemies hit.
    ForEnemiesWithin(c->object().position(), self->range_, 1 << 30, [&](Combat::EnemyEntity& enemy) {
        if (!self) return;
        const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(param, player, enemy.entityStats.get());
        // A strike that is not applied gives no heal, no count and no condition for this enemy.
        if (!ApplyStrike(enemy, result, Player::PassiveCategory::None)) return;
        // At 20 percent, 37 damage gives 7.4 and heals 7, while 38 gives 7.6 and heals 8. A hit of
        // 2 rounds down to no heal.
        const int heal = RoundHalfEven(static_cast<double>(self->healPercent_) * result.damageAmount);
        if (c->health) c->health->Heal(static_cast<float>(heal), Combat::HealType::HealFromAbility);
        self->healedAmount_ += heal;
        self->Count(result.damageAmount);
        // The hit may have killed the enemy, and only a survivor takes conditions.
        if (Alive(&enemy))
            if (Combat::CombatEvents* events = enemy.object().GetComponent<Combat::CombatEvents>()) self->shadowBind_.ApplyStateConditionEffect(events, player);
    });
}

Engine::Routine GearShadowBastionComponent::StartCooldown(Engine::Handle<GearShadowBastionComponent> self) {
    self->onCooldown_ = true;
    self->currentCooldown_ = self->cooldown_;
    // The handle is tested before the timer is read, as the component can vanish between frames. A
    // cooldown of zero skips the loop and ends at once.
    while (self && self->currentCooldown_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentCooldown_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->onCooldown_ = false;
    // The last frame usually takes the timer below zero, so it is set back for the display.
    self->currentCooldown_ = 0.f;
}

std::string GearShadowBastionComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_ShadowBastion_01", "Table_GearSets"), damageTakenThreshold_, range_ * 100.f, healPercent_ * 100.f,
                         cooldown_) +
          "\n" + TotalLines() +
          Engine::Format("\n{1}: {0}", Utils::FormatNumber10k(healedAmount_, 1), Utils::LocalizeString("GearSetHealings", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::SetEffects
