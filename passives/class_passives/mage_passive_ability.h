#pragma once
// The mage's innate passive: arcane tempo on the player, arcane marks on every spawned enemy.
#include "combat/damage_parameters.h"
#include "passives/class_passives/arcane_marks_handler.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class MagePassiveAbility : public PassiveAbility {
public:
    float refundAmount = 0.3f;    // seconds of skill A per basic-attack hit
    float refundMpAmount = 2.f;   // mana per basic-attack hit
    Combat::DamageParameters damageParameters;
    // The tempo template's fields and the marks' look.
    float refundAmountIncrement = 0.1f;
    float refundMpAmountIncrement = 1.f;
    Combat::DamageParameters damageParametersIncrement;
    float quickFlowCdReduction = 1.f;
    ArcaneMarksLook marks;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, MagePassiveAbility& passive);

}  // namespace Duskreach::Passives
