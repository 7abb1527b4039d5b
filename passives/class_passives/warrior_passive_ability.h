#pragma once
// The warrior's innate passive: brave marks. Installs the mark applier on the player and gives
// the character the handler that marks every spawned enemy.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "passives/class_passives/brave_marks_applier.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class WarriorPassiveAbility : public PassiveAbility {
public:
    Combat::DamageParameters damageParameters;
    float markDuration = 5.f;
    float damageTickPeriod = 0.15f;
    // Designer percent; the component gets it as a fraction.
    float damageBonusPerMark = 10.f;
    std::shared_ptr<const Abilities::ImpactEffectSO> detonationVfx;
    // The designer fields of the applier's template.
    BraveMarksUpgrades applier;

    WarriorPassiveAbility() { passiveType = PassiveType::Constant; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, WarriorPassiveAbility& passive);

}  // namespace Duskreach::Passives
