#pragma once
// One resolved hit, as the target's health receives it and damage listeners read it. Caster and
// target are held by handle: a listener may keep the hit after either of them is gone.
#include "engine/core/handle.h"
#include "foundation/shared/damage_type.h"

namespace Duskreach::Combat {

class EntityStats;

struct DamageResult {
    DamageResult() = default;
    DamageResult(Engine::Handle<EntityStats> caster_, Engine::Handle<EntityStats> target_, int damageAmount_,
                 DamageType damageType_, bool ranged_, bool isCritical_, bool contactDamage_)
        : caster(caster_), target(target_), damageAmount(damageAmount_), damageType(damageType_),
          isCritical(isCritical_), ranged(ranged_), contactDamage(contactDamage_) {}

    Engine::Handle<EntityStats> caster;  // may be none
    Engine::Handle<EntityStats> target;
    int damageAmount = 0;
    DamageType damageType = DamageType::Physical;
    bool isCritical = false;
    bool ranged = false;
    bool contactDamage = false;
};

}  // namespace Duskreach::Combat
