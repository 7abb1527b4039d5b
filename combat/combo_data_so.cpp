/*
 * Applies upgrades and extra conditions to a combo step and fills a step from JSON. Upgrade and
 * Downgrade pass one shared list of damage numbers to Accumulate with opposite signs, so a number
 * added to that list is covered in both directions. Conditions are replaced by pointer and never
 * edited in place, because other holders may share the bundle.
 */
#include "combat/combo_data_so.h"

#include "combat/impact_effect_so.h"
#include "combat/projectile_data.h"
#include "combat/condition_parameters.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Combat {

namespace {
// A step's upgrade leaves the variance and the reagent, reaction and HP-share bonuses alone.
constexpr DamageNumber kUpgradedNumbers[] = {
    &DamageParameters::baseDamage,
    &DamageParameters::multiplier,
    &DamageParameters::instanceDamageBonus,
    &DamageParameters::instancePhysicalDamageBonus,
    &DamageParameters::instanceElementalDamageBonus,
    &DamageParameters::instanceCritChanceBonus,
    &DamageParameters::instanceCritDamageBonus,
};
}  // namespace

ComboDataSO& ComboDataSO::Upgrade(const ComboDataSO& upgrade) {
    Accumulate(damageParameters, upgrade.damageParameters, 1.f, kUpgradedNumbers);
    projectileRange += upgrade.projectileRange;
    return *this;
}

// Mirrors Upgrade with a factor of -1: a step with range 6 that gained 2 goes from 8 back to 6
// when given the same upgrade data.
ComboDataSO& ComboDataSO::Downgrade(const ComboDataSO& downgrade) {
    Accumulate(damageParameters, downgrade.damageParameters, -1.f, kUpgradedNumbers);
    projectileRange -= downgrade.projectileRange;
    return *this;
}

void ComboDataSO::AddConditions(const std::shared_ptr<const ConditionParameters>& conditions) {
    if (!conditions) return;
    if (!conditionParameters) {
        conditionParameters = conditions;
        return;
    }
    // Merge works from the current bundle, and its result goes into a fresh allocation; only this
    // step's pointer moves to it.
    conditionParameters = std::make_shared<const ConditionParameters>(conditionParameters->Merge(conditions.get()));
}

void ComboDataSO::PreloadPoolableObjects() const {
    if (projectile) projectile->PreloadPoolableObject();
    if (impactEffect) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect->impactVfxPoolKey);
}

void from_json(const Engine::Json& json, ComboDataSO& combo) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "rangedCombo", combo.rangedCombo);
    ReadMember(json, "comboIndex", combo.comboIndex);
    ReadMember(json, "damageParameters", combo.damageParameters);
    // The object is filled while still mutable, then stored through a pointer to const. If the key
    // is absent or holds something other than an object, the step keeps the pointer it had.
    if (auto it = json.find("projectile"); it != json.end() && it->is_object()) {
        auto p = std::make_shared<Abilities::ProjectileData>();
        from_json(*it, *p);
        combo.projectile = std::move(p);
    }
    ReadMember(json, "projectileRange", combo.projectileRange);
    ReadMember(json, "attackMotionImpulse", combo.attackMotionImpulse);
    if (auto it = json.find("conditionParameters"); it != json.end() && it->is_object()) {
        auto c = std::make_shared<ConditionParameters>();
        it->get_to(*c);
        combo.conditionParameters = std::move(c);
    }
    ReadMember(json, "actionType", combo.actionType);
    ReadMember(json, "startComboSfx", combo.startComboSfx);
    ReadMember(json, "comboAttackSfx", combo.comboAttackSfx);
    if (auto it = json.find("impactEffect"); it != json.end() && it->is_object()) {
        auto effect = std::make_shared<Abilities::ImpactEffectSO>();
        from_json(*it, *effect);
        combo.impactEffect = std::move(effect);
    }
}

}  // namespace Duskreach::Combat
