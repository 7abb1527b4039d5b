#include "combat/combo_data_so.h"

#include "combat/impact_effect_so.h"
#include "combat/projectile_data.h"
#include "combat/condition_parameters.h"
#include "foundation/game_static_events.h"

namespace Duskreach::Combat {

namespace {
void Add(DamageParameters& to, const DamageParameters& from, float sign) {
    to.baseDamage += sign * from.baseDamage;
    to.multiplier += sign * from.multiplier;
    to.instanceDamageBonus += sign * from.instanceDamageBonus;
    to.instancePhysicalDamageBonus += sign * from.instancePhysicalDamageBonus;
    to.instanceElementalDamageBonus += sign * from.instanceElementalDamageBonus;
    to.instanceCritChanceBonus += sign * from.instanceCritChanceBonus;
    to.instanceCritDamageBonus += sign * from.instanceCritDamageBonus;
}
}  // namespace

ComboDataSO& ComboDataSO::Upgrade(const ComboDataSO& upgrade) {
    Add(damageParameters, upgrade.damageParameters, 1.f);
    projectileRange += upgrade.projectileRange;
    return *this;
}

ComboDataSO& ComboDataSO::Downgrade(const ComboDataSO& downgrade) {
    Add(damageParameters, downgrade.damageParameters, -1.f);
    projectileRange -= downgrade.projectileRange;
    return *this;
}

void ComboDataSO::AddConditions(const std::shared_ptr<const ConditionParameters>& conditions) {
    if (!conditions) return;
    if (!conditionParameters) {
        conditionParameters = conditions;
        return;
    }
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
        ReadMember(*it, "impactVfxPoolKey", effect->impactVfxPoolKey);
        combo.impactEffect = std::move(effect);
    }
}

}  // namespace Duskreach::Combat
