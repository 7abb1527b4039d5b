#pragma once
// One resolved hit, as the target's health receives it and damage listeners read it.
#include "foundation/damage_type.h"

namespace Duskreach::Combat {

class EntityStats;

struct DamageResult {
    DamageResult() = default;
    DamageResult(EntityStats* caster_, EntityStats* target_, int damageAmount_, DamageType damageType_, bool ranged_,
                 bool isCritical_, bool contactDamage_)
        : caster(caster_), target(target_), damageAmount(damageAmount_), damageType(damageType_),
          isCritical(isCritical_), ranged(ranged_), contactDamage(contactDamage_) {}

    EntityStats* caster = nullptr;  // may be none
    EntityStats* target = nullptr;
    int damageAmount = 0;
    DamageType damageType = DamageType::Physical;
    bool isCritical = false;
    bool ranged = false;
    bool contactDamage = false;
};

}  // namespace Duskreach::Combat
