#pragma once
// What the upgrades of one skill slot have added up to so far.
#include "combat/damage_parameters.h"

namespace Duskreach::Player {

struct CharacterSkillUpgrade {
    // Injected into every hit of the slot's skill.
    Combat::DamageParameters skillDamageParameters;
    // Fractions taken off the slot's cooldown and cost.
    float skillCooldownReduction = 0.f;
    float skillMpCostReduction = 0.f;
};

}  // namespace Duskreach::Player
