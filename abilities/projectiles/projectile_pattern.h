#pragma once
// A fixed formation fired as one projectile: one pooled parent holding child projectiles laid
// out by the designer (a ring, a line, a fan). The pattern arms every child with the same data
// and no direction of its own, then moves the whole formation along the launch direction, with
// an optional spin and, for homing children, a steering towards the target's aim point. A
// formation of beams stays in place and ends when its first beam has run its course. When it
// ends, every child is put back where the designer laid it out.
#include "combat/fireable.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"

#include <vector>

namespace Duskreach::Combat {
class IRangedEntity;
}

namespace Duskreach::Abilities::Projectiles {

class ProjectilePattern : public Engine::Component, public IFireable {
public:
    // The children, each carrying a fireable projectile; the children of the object on creation
    // when not wired.
    std::vector<Engine::ObjectHandle> projectileArray;

    void InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                              Engine::Vec3 movingDirection,
                              const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                              Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                              const Combat::Element* element) override;
    Engine::Object* GetGameObject() override { return &object(); }
    // Puts the children back and switches the pattern off.
    void DisableProjectile();

    float remainingRange() const { return projectileRange_; }
    float speed() const { return projectileSpeed_; }
    Engine::Vec3 direction() const { return directionVector_; }
    const std::vector<Engine::Vec3>& projectilePositions() const { return projectilePositions_; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void RecordPositions();
    static Engine::Routine Motion(Engine::Handle<ProjectilePattern> self);
    static Engine::Routine LaserTimeout(Engine::Handle<ProjectilePattern> self, float seconds);

    std::vector<Engine::Vec3> projectilePositions_;
    bool positionsRecorded_ = false;
    Engine::Handle<Engine::Component> rangedHolder_;
    Combat::IRangedEntity* rangedTarget_ = nullptr;
    float projectileRange_ = 0.f;
    float projectileSpeed_ = 0.f;
    float projectileAcceleration_ = 0.f;
    Engine::Vec3 directionVector_{};
    float projectileChargeTimer_ = 0.f;
    bool homingProjectiles_ = false;
    bool laserProjectiles_ = false;
    Engine::Tween tween_;
};

}  // namespace Duskreach::Abilities::Projectiles
