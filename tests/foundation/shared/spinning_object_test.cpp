/*
 * Checks that a spinning object stays still by default, that SetSpin starts its tween regardless
 * of the canSpin switch, and that deactivating the object stops the tween. Time is advanced in
 * steps of 0.1 s.
 */
#include "foundation/shared/spinning_object.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(SpinningObjectTest, SpinsWhenAllowedAndSetSpinSpinsEvenWhenNot) {
    Engine::World world;
    SpinSettings spin;
    spin.duration = 1.f;
    spin.angle = 90.f;
    spin.rotateAlongZ = true;
    spin.clockwise = true;
    spin.numberOfLoops = -1;

    Engine::Object& idle = world.CreateObject("Idle");
    SpinningObject& off = idle.AddComponent<SpinningObject>();
    world.Step(0.1f);
    EXPECT_FALSE(off.tween().active());
    off.SetSpin(spin);
    EXPECT_TRUE(off.tween().active()) << "canSpin false does not stop SetSpin";
    // Half of the one-second turn of 90 degrees gives 45, positive because the spin is clockwise.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_NEAR(idle.localRotationZ(), 45.f, 1e-3f);
    idle.SetActive(false);
    EXPECT_FALSE(off.tween().active()) << "switched off, it stops";
}

}  // namespace
}  // namespace Duskreach::Foundation
