/*
 * Subscribes to the motion hub set on it or found through the parents, and turns the node on each
 * velocity motion. With no hub nothing is subscribed, but FollowDirection still works when called
 * directly.
 */
#include "combat/damage_collider_rotation.h"

#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Combat {

void DamageColliderRotation::OnEnable() {
    if (!motionEvents) motionEvents = object().GetComponentInParent<MotionEvents>();
    if (MotionEvents* hub = motionEvents.get()) Keep(hub->OnVelocityMotion.Subscribe(this, &DamageColliderRotation::HandleVelocityMotion));
}


void DamageColliderRotation::HandleVelocityMotion(Engine::Vec2 direction, float) { FollowDirection(direction); }

void DamageColliderRotation::FollowDirection(Engine::Vec2 direction) {
    const float a = Foundation::Utils::GetAngleFromVector({direction.x, direction.y, 0.f});
    // A motion angle of 90 gives z = -90.
    euler_ = {1.f, 1.f, a - 180.f};
    object().SetLocalRotationZ(euler_.z);
}

}  // namespace Duskreach::Combat
