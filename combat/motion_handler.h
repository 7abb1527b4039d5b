#pragma once
// Moves an entity's 2D body on its motion hub's requests: a velocity that slides around
// obstacles ahead, a physics-step move toward a point, and a stop on idle.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

#include <array>

namespace Duskreach::Engine {
class Rigidbody;
}

namespace Duskreach::Combat {

class MotionEvents;

class MotionHandler : public Engine::Component {
public:
    static constexpr float kProbeRadius = 0.25f;
    // Probe results whose squared lengths differ by no more than this count as equal.
    static constexpr float kProbeTolerance = 0.01f;

    // Wired in the template; looked up on the object on creation when not set.
    Engine::Handle<Engine::Rigidbody> rb;
    Engine::Handle<MotionEvents> motionEvents;
    // Designer: the angle between the two side probes (degrees), how far ahead obstacles are
    // probed, and what counts as one.
    float angleAperture = 60.f;
    float distanceCheck = 1.f;
    Engine::LayerMask collisionLayerMask = Engine::LayerMask::Nothing();

    void HandleIdle();
    // direction is not normalised: the velocity is direction x speed.
    void HandleVelocityMotion(Engine::Vec2 moveDirection, float moveSpeed);
    void HandlePositionMotion(Engine::Vec3 movePosition, Engine::Vec3 currentPosition, float moveSpeed);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    // The vector from the body to what a ray at angle hits, or the unit vector when it is free.
    Engine::Vec2 Probe(Engine::Vec2 origin, float angleDegrees);

    std::array<Engine::RaycastHit, 1> hitCheckArray_{};
};

}  // namespace Duskreach::Combat
