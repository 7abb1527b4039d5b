/*
 * Sends a skill's hit set-up to the user's combat hub, one event for each part that is switched
 * on. Damage comes from a run-time copy that upgrades add to; element and conditions come from the
 * activation unless the step overrides them; the rest is sent as configured. A part that is
 * switched off sends nothing. Completion is reported even when there is no hub to receive the
 * set-up.
 */
#include "abilities/effects/add_damage_config_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/utils.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddDamageConfigEffect::Refresh() const {
    // Replacing the copy drops the upgrades gathered so far, so every method that reads or changes
    // it refreshes first.
    if (sceneLoads_.Changed()) damageParameters_ = damageParameters.Clone();
}

const Combat::DamageParameters& AddDamageConfigEffect::runtimeDamage() const {
    Refresh();
    // A reference to the live copy: later upgrades or a new scene change what it shows.
    return damageParameters_;
}

void AddDamageConfigEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Refresh();
    if (Combat::CombatEvents* hub = data ? data->UserCombatEvents() : nullptr) {
        Engine::Object* user = data->GetUser();
        Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
        // The damage event needs the user's stats; without them it is skipped while the other
        // parts are still sent.
        if (configDamage && stats) {
            // The stat goes into a throwaway clone. Added to damageParameters_ itself, it would
            // grow with each activation and show up in the description.
            Combat::DamageParameters damage = damageParameters_.Clone();
            damage.AddSkillDamageStat(stats->StatValue(Combat::Stats::SKILL_DAMAGE));
            hub->InvokeSetDamageDataEvent(stats, damage, isAoe);
        }
        // With overrideElement off, the ability's current element is sent, so the same step
        // follows a change of element.
        if (configElement)
            hub->InvokeSetDamageElementEvent(overrideElement ? Combat::Utils::GetElement(damageElement) : data->abilityElement);
        // An override with no conditions loaded sends null rather than falling back on the
        // activation's conditions.
        if (configConditions) hub->InvokeSetConditionParametersEvent(overrideConditions ? damageConditions : data->conditions);
        if (configImpactEffect) hub->InvokeSetDamageImpactVfxEvent(damageImpactEffect.get());
        if (configSkillAction) hub->InvokeSetDamageSkillActionEvent(skillAction);
        if (configPassiveCategory) hub->InvokeSetDamagePassiveCategoryEvent(passiveCategory);
    }
    if (finished) finished();
}

void AddDamageConfigEffect::UpgradeEffect(const DamageSkillData& upgrade) {
    Refresh();
    const Combat::DamageParameters& u = upgrade.damageParameters;
    Combat::DamageParameters& d = damageParameters_;
    // Plain sums without limits: base 10 and multiplier 1.5 with an upgrade of 5 and 0.25 become
    // 15 and 1.75. The upgrade's multiplier is therefore an amount to add, not a factor, and
    // negative values lower the result.
    d.baseDamage += u.baseDamage;
    d.multiplier += u.multiplier;
    d.instanceDamageBonus += u.instanceDamageBonus;
    d.instanceCritChanceBonus += u.instanceCritChanceBonus;
    d.instanceCritDamageBonus += u.instanceCritDamageBonus;
    d.instanceReagentDamageBonus += u.instanceReagentDamageBonus;
    d.instanceReactionDamageBonus += u.instanceReactionDamageBonus;
    d.instanceHpPercentDamage += u.instanceHpPercentDamage;
}

std::string AddDamageConfigEffect::GetDescription() const { return runtimeDamage().GetDescription(); }

void AddDamageConfigEffect::PreloadPoolableObjects() {
    // Preloads only a visual that the step would really send, so the switch counts as well as the
    // asset.
    if (configImpactEffect && damageImpactEffect)
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(damageImpactEffect->impactVfxPoolKey);
}

void AddDamageConfigEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "swappable", swappable);
    ReadMember(data, "configDamage", configDamage);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "isAoe", isAoe);
    ReadMember(data, "configElement", configElement);
    ReadMember(data, "overrideElement", overrideElement);
    ReadMember(data, "damageElement", damageElement);
    ReadMember(data, "configConditions", configConditions);
    ReadMember(data, "overrideConditions", overrideConditions);
    // The record is filled first and then frozen as const, since activations share it. Without an
    // object in the data the pointer stays unchanged.
    if (auto it = data.find("damageConditions"); it != data.end() && it->is_object()) {
        Combat::ConditionParameters read;
        ReadMember(data, "damageConditions", read);
        damageConditions = std::make_shared<const Combat::ConditionParameters>(std::move(read));
    }
    ReadMember(data, "configImpactEffect", configImpactEffect);
    // The visual is given by a string that LoadImpactEffect resolves.
    if (auto it = data.find("damageImpactEffect"); it != data.end() && it->is_string())
        damageImpactEffect = LoadImpactEffect(it->get<std::string>());
    ReadMember(data, "configSkillAction", configSkillAction);
    ReadMember(data, "skillAction", skillAction);
    ReadMember(data, "configPassiveCategory", configPassiveCategory);
    ReadMember(data, "passiveCategory", passiveCategory);
    // Comes after the damage field is read, so that the run-time copy starts from the loaded
    // values.
    damageParameters_ = damageParameters.Clone();
}

}  // namespace Duskreach::Abilities::AbilityEffects
