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

    // Adds other's damage and its reductions, which other holds in percent points.
    CharacterSkillUpgrade& Upgrade(const CharacterSkillUpgrade& other) {
        skillDamageParameters.Inject(other.skillDamageParameters);
        skillCooldownReduction += other.skillCooldownReduction * 0.01f;
        skillMpCostReduction += other.skillMpCostReduction * 0.01f;
        return *this;
    }
    CharacterSkillUpgrade& Downgrade(const CharacterSkillUpgrade& other) {
        skillDamageParameters.Downgrade(other.skillDamageParameters);
        skillCooldownReduction -= other.skillCooldownReduction * 0.01f;
        skillMpCostReduction -= other.skillMpCostReduction * 0.01f;
        return *this;
    }
};

DUSKREACH_RECORD(CharacterSkillUpgrade, skillDamageParameters, skillCooldownReduction, skillMpCostReduction)

}  // namespace Duskreach::Player
