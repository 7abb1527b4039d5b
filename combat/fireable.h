#pragma once
// A pooled projectile that can be fired: it takes its data, owner, target, direction and what
// its hits carry when it leaves.
#include "engine/core/math.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <memory>

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Combat {
class ConditionParameters;
class Element;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities {

class ProjectileData;

class IFireable {
public:
    virtual ~IFireable() = default;
    // Data owned by a shared_ptr is kept alive by the projectile for as long as it needs it;
    // other data must outlive the flight. It arms the projectile and switches its object on.
    virtual void InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                                      Engine::Vec3 direction,
                                      const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                                      Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                      const Combat::Element* element) = 0;
    virtual Engine::Object* GetGameObject() = 0;
};

}  // namespace Duskreach::Abilities
