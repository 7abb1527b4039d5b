/*
 * Sends motion directions through the parent entity's events and reads the angle the child node
 * turns to, which is the direction's own angle minus 180 degrees.
 */
#include "combat/damage_collider_rotation.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

TEST(DamageColliderRotationTest, TheNodeFollowsTheVelocityMotionHalfATurnBack) {
    Engine::World world;
    Engine::Object& entity = world.CreateObject("Entity");
    MotionEvents& motion = entity.AddComponent<MotionEvents>();
    Engine::Object& node = world.CreateObject("DamageColliderRotationPoint", &entity);
    DamageColliderRotation& rig = node.AddComponent<DamageColliderRotation>();

    struct Case {
        Engine::Vec2 direction;
        float z;
    };
    // (0, 1) points at 90 degrees and gives -90; (-1, -1) points at -135 and gives -315, so the
    // result is not wrapped into a half-turn range.
    for (const Case& c : {Case{{0.f, 1.f}, -90.f}, Case{{1.f, 0.f}, -180.f}, Case{{-1.f, -1.f}, -315.f}}) {
        motion.InvokeVelocityMotionEvent(c.direction, 7.f);
        EXPECT_NEAR(rig.eulerAngles().z, c.z, 1e-3f);
        EXPECT_FLOAT_EQ(rig.eulerAngles().x, 1.f);
        EXPECT_FLOAT_EQ(rig.eulerAngles().y, 1.f);
        EXPECT_NEAR(node.localRotationZ(), c.z, 1e-3f);
    }
    node.SetActive(false);
    // This direction would give -90, so the -315 of the last case shows the event was ignored.
    motion.InvokeVelocityMotionEvent({0.f, 1.f}, 7.f);
    EXPECT_NEAR(rig.eulerAngles().z, -315.f, 1e-3f) << "switched off, it does not listen";
}

}  // namespace
}  // namespace Duskreach::Combat
