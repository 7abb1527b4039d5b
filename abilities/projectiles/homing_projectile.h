#pragma once
// A projectile that turns towards its target every frame while the target lives, and flies on
// along its last direction once the target is gone or dead. Launched, flown and ended as the
// straight one.
#include "abilities/projectiles/base_projectile.h"

namespace Duskreach::Combat {
class IRangedEntity;
}

namespace Duskreach::Abilities::Projectiles {

class HomingProjectile : public BaseProjectile {
public:
    void InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                              Engine::Vec3 movingDirection,
                              const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                              Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                              const Combat::Element* element) override;

protected:
    void Tick() override;

private:
    Engine::ObjectHandle target_;
    // The target's aim facet, when it has one, used only while the component carrying it lives.
    Engine::Handle<Engine::Component> rangedHolder_;
    Combat::IRangedEntity* rangedTarget_ = nullptr;
};

}  // namespace Duskreach::Abilities::Projectiles
