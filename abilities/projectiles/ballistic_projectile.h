#pragma once
// The lobbed projectile: it travels from its launch point to a landing point in the kind's
// flight time, lifted on the screen's vertical axis by the kind's height profile, while an
// optional pooled shadow slides straight to the landing point. Its hitbox opens for the last
// quarter of the flight only (or throughout, for kinds that hit on the way); it lands with its
// impact and may start a zone effect there. The throw's length is the distance to the target;
// without a target it throws its reach (the kind's run-time range), never shorter than the
// kind's shortest throw. Stepped per frame with plain arithmetic: a throw allocates nothing once
// its pools are warm (a landing zone makes its own activation).
#include "abilities/projectiles/base_projectile.h"

#include <cstdint>

namespace Duskreach::Foundation {
class PoolObjectComponent;
}

namespace Duskreach::Abilities::Projectiles {

class BallisticProjectile : public BaseProjectile {
public:
    void InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                              Engine::Vec3 movingDirection,
                              const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                              Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                              const Combat::Element* element) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    Engine::Vec3 launchPoint() const { return start_; }
    Engine::Vec3 landingPoint() const { return end_; }
    bool inFlight() const { return flying_; }
    Foundation::PoolObjectComponent* shadow() const;

protected:
    void Tick() override;
    void OnDisable() override;

private:
    void StepFlight(float dt);
    void Land();

    Engine::ObjectHandle target_;
    Engine::Handle<Engine::Component> shadowInstance_;
    Engine::Vec3 start_{};
    Engine::Vec3 end_{};
    Engine::Vec3 shadowStart_{};
    float elapsed_ = 0.f;
    float shadowElapsed_ = 0.f;
    bool flying_ = false;
    bool shadowMoving_ = false;
    // The frame of the launch, whose step the launch itself made.
    std::int64_t launchFrame_ = -1;
};

}  // namespace Duskreach::Abilities::Projectiles
