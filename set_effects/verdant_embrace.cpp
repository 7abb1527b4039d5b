/*
 * Turns hits taken by the player into an area strike and a heal. The asset reads its numbers from
 * JSON, installs a component on the user and passes itself to it; the component copies the numbers
 * and, inside a run, listens to the player's OnTakeDamage. A hit that passes the caster, cooldown
 * and chance tests starts the cooldown, then strikes and heals from one reading of the player's
 * stats. onCooldown_ ties the handler to the StartCooldown routine, which sets and clears it.
 */
#include "set_effects/verdant_embrace.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/heal_type.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetVerdantEmbrace::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearVerdantEmbraceComponent>(user, "VerdantEmbraceGearSet");
    if (!component) return;
    // Filled before it is announced, so a display that reads the component at once finds its
    // cooldown already set.
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetVerdantEmbrace::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), triggerChance, cooldown, radius * 100.f,
                                 percentHpRecover) +
           "\n" + damageParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetVerdantEmbrace::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetVerdantEmbrace>();
    asset->ReadCommon(data);
    ReadMember(data, "damageParameters", asset->damageParameters);
    ReadMember(data, "conditionParameters", asset->conditionParameters);
    ReadMember(data, "triggerChance", asset->triggerChance);
    ReadMember(data, "percentHpRecover", asset->percentHpRecover);
    ReadMember(data, "cooldown", asset->cooldown);
    ReadMember(data, "radius", asset->radius);
    return asset;
}

void GearVerdantEmbraceComponent::InitializeComponent(const GearSetVerdantEmbrace& asset) {
    // Outside a run the fields keep their zero defaults and nothing is subscribed, so the
    // component stays idle.
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    damageParameters_ = asset.damageParameters;
    conditionParameters_ = asset.conditionParameters;
    triggerChance_ = asset.triggerChance;
    radius_ = asset.radius;
    // Percent in the asset, fraction here: 10 becomes 0.1. GetDescription multiplies by 100 to
    // show it again.
    percentHpRecover_ = asset.percentHpRecover * 0.01f;
    cooldown_ = asset.cooldown;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnTakeDamage.Subscribe(this, &GearVerdantEmbraceComponent::OnTakeDamage));
}

// Takes the values in the order GetPassiveData returns them; the fourth slot is unused.
void GearVerdantEmbraceComponent::LoadPassiveData(int value1, int value2, int value3, int) {
    damageDealt_ = value1;
    highestDamageDealt_ = value2;
    healthRecovered_ = value3;
}

void GearVerdantEmbraceComponent::OnTakeDamage(float, int, const Combat::DamageResult& hit) {
    const Combat::EntityStats* caster = hit.caster.get();
    if (!caster || onCooldown_) return;
    const Engine::Object& from = caster->object();
    if (!from.CompareTag("Boss") && !from.CompareTag("Enemy")) return;
    // With a chance of 25, a roll of 30 stops here and a roll of 12 goes on. A failed roll costs
    // no cooldown, so the next hit may try again.
    if (Engine::Random::Range(0.f, 100.f) > triggerChance_) return;
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, StartCooldown(this));
    Player::Character* c = character();
    Combat::EntityStats* player = playerStats();
    if (!c || !player) return;
    const float atk = player->StatValue(Combat::Stats::ATK), mag = player->StatValue(Combat::Stats::MAG);
    // A tie counts as magical.
    const bool physical = atk > mag;
    damageParameters_.damageType = physical ? Combat::DamageType::Physical : Combat::DamageType::Magical;
    // Used for the heal alone: ATK 234.4 gives 234, and a 0.1 share of that heals 23.
    const int base = RoundHalfEven(physical ? atk : mag);
    const Engine::Vec3 at = c->object().position();
    look.Play(at, radius_);
    // The skill damage bonus goes on a clone. Added to the member it would pile up with each
    // trigger: a 0.2 bonus would give 1.2, then 1.4.
    Combat::DamageParameters param = damageParameters_.Clone();
    param.multiplier += player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    Engine::Handle<GearVerdantEmbraceComponent> self = this;
    ForEnemiesWithin(at, radius_, GearSetVerdantEmbrace::kTargets, [&](Combat::EnemyEntity& enemy) {
        const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(param, player, enemy.entityStats.get());
        // A strike can set off events that destroy this component, so self is tested before its
        // members are touched again.
        if (!ApplyStrike(enemy, result, Player::PassiveCategory::None) || !self) return;
        Count(result.damageAmount);
        if (Alive(&enemy))
            if (Combat::CombatEvents* events = enemy.object().GetComponent<Combat::CombatEvents>()) conditionParameters_.ApplyStateConditionEffect(events, player);
    });
    if (!self) return;
    // Healed whether or not anything stood in reach.
    const int heal = RoundHalfEven(static_cast<double>(percentHpRecover_) * base);
    if (c->health) c->health->Heal(static_cast<float>(heal), Combat::HealType::None);
    healthRecovered_ += heal;
}

Engine::Routine GearVerdantEmbraceComponent::StartCooldown(Engine::Handle<GearVerdantEmbraceComponent> self) {
    self->onCooldown_ = true;
    self->currentTimer_ = self->cooldown_;
    // self is tested again after each frame, since the component can be destroyed while the
    // routine is suspended. The last step may take the timer below zero, hence the reset to 0
    // after the loop.
    while (self && self->currentTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentTimer_ = 0.f;
    self->onCooldown_ = false;
}

std::string GearVerdantEmbraceComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_VerdantEmbrace_01", "Table_GearSets"), triggerChance_, cooldown_, radius_ * 100.f,
                         percentHpRecover_ * 100.f) +
          "\n" + TotalLines() +
          Engine::Format("\n{1}: {0}", Utils::FormatNumber10k(healthRecovered_, 1), Utils::LocalizeString("GearSetHealings", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::SetEffects
