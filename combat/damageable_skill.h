#pragma once
// A pooled damaging skill object (an area visual, a multi-slash, a damage zone): armed from a
// skill's damage data, the caster as dealer, turned to face a direction when one is given.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Abilities {

class DamageSkillData;

class IDamageableSkill {
public:
    virtual ~IDamageableSkill() = default;
    virtual void InitializeDamageSkill(Combat::EntityStats* applier, const DamageSkillData& skillData,
                                       Engine::Vec3 facingDirection) = 0;
    virtual Engine::Object* GetGameObject() = 0;
};

}  // namespace Duskreach::Abilities
