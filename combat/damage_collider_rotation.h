#pragma once
// Turns a hit-collider node toward where its entity moves: on each velocity motion the node
// takes the Euler angles (1, 1, a - 180), a being the motion's angle. The engine turns about z
// only; the full Euler angles are kept for whoever reads them.
#include "combat/motion_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace Duskreach::Combat {

class DamageColliderRotation : public Engine::Component {
public:
    Engine::Handle<MotionEvents> motionEvents;

    void FollowDirection(Engine::Vec2 direction);
    Engine::Vec3 eulerAngles() const { return euler_; }

protected:
    void OnEnable() override;

private:
    void HandleVelocityMotion(Engine::Vec2 direction, float speed);
    Engine::Vec3 euler_{};
};

}  // namespace Duskreach::Combat
