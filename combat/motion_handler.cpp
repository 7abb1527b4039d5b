/*
 * Drives a 2D body from three events of the movement hub: idle zeroes its velocity, a velocity
 * request sets one that steers around what lies ahead, and a position request moves it by one
 * physics step. The body and the hub must be resolved on creation, because enabling subscribes to
 * the hub found there. Without a hub nothing is subscribed; without a body each handler does
 * nothing.
 */
#include "combat/motion_handler.h"

#include "combat/motion_events.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"

#include <cmath>

namespace Duskreach::Combat {

using Engine::Vec2;
using Engine::Vec3;
using Foundation::Utils;

void MotionHandler::OnCreate() {
    if (!rb) rb = object().GetComponent<Engine::Rigidbody>();
    if (!motionEvents) motionEvents = object().GetComponent<MotionEvents>();
}

void MotionHandler::OnEnable() {
    MotionEvents* hub = motionEvents.get();
    if (!hub) return;
    Keep(hub->OnIdle.Subscribe(this, &MotionHandler::HandleIdle));
    Keep(hub->OnPositionMotion.Subscribe(this, &MotionHandler::HandlePositionMotion));
    Keep(hub->OnVelocityMotion.Subscribe(this, &MotionHandler::HandleVelocityMotion));
}


void MotionHandler::HandleIdle() {
    if (Engine::Rigidbody* body = rb.get()) body->SetVelocity({});
}

Vec2 MotionHandler::Probe(Vec2 origin, float angleDegrees) {
    const Vec2 unit = Utils::GetDirectionVectorFromAngle(angleDegrees).xy();
    auto& physics = object().world().GetService<Engine::Physics>();
    const Engine::RaycastHit hit = physics.Raycast(origin, unit, distanceCheck, collisionLayerMask);
    return hit ? hit.point - origin : unit;
}

void MotionHandler::HandleVelocityMotion(Vec2 moveDirection, float moveSpeed) {
    Engine::Rigidbody* body = rb.get();
    if (!body) return;
    const Vec2 velocity = moveDirection * moveSpeed;
    const Vec2 origin = body->position();
    auto& physics = object().world().GetService<Engine::Physics>();
    // Only whether anything was hit matters here, so a buffer of one hit is enough.
    if (physics.CircleCast(origin, kProbeRadius, moveDirection, distanceCheck, hitCheckArray_, collisionLayerMask) == 0) {
        body->SetVelocity(velocity);
        return;
    }
    // Something is ahead: slide toward the side that is more open.
    const float angle = Utils::GetAngleFromVector(moveDirection);
    // With the default aperture of 60, a heading of 90 degrees is probed at 120 and 60.
    const Vec2 first = Probe(origin, angle + angleAperture / 2.f);
    const Vec2 second = Probe(origin, angle - angleAperture / 2.f);
    const float l1 = first.SqrMagnitude();
    const float l2 = second.SqrMagnitude();
    // Near-equal sides give no reason to turn, so the heading is kept. With distanceCheck at 1, a
    // free side counts 1 and a hit 0.5 away counts 0.25, so the free side wins.
    if (std::fabs(l1 - l2) <= kProbeTolerance) {
        body->SetVelocity(velocity);
        return;
    }
    // Normalising drops the probe's length, which would otherwise scale the speed.
    body->SetVelocity((l2 > l1 ? second : first).Normalized() * moveSpeed);
}

void MotionHandler::HandlePositionMotion(Vec3 movePosition, Vec3 currentPosition, float moveSpeed) {
    Engine::Rigidbody* body = rb.get();
    if (!body) return;
    const Vec3 delta = movePosition - currentPosition;
    const float length = delta.Magnitude();
    // A target practically at the current position gives no direction; zero avoids the division
    // and leaves the body in place.
    const Vec2 u = length > 1e-5f ? Vec2{delta.x / length, delta.y / length} : Vec2{};
    body->MovePosition(body->position() + u * (Engine::Time::fixedDeltaTime() * moveSpeed));
}

}  // namespace Duskreach::Combat
