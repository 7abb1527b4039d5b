/*
 * Exercises rigid bodies through a running World rather than in isolation: a test builds objects
 * with bodies and colliders, advances fixed steps, then compares object positions, body state and
 * Physics queries. A step is 0.02 s, so a speed of 5 covers 0.1 units per step, and the expected
 * numbers follow from that. Mover supplies the motion for the kinematic cases by issuing a new
 * MovePosition from its fixed tick. Changes made between steps, such as teleports, disabling or
 * reparenting, check how bodies and colliders stay in agreement.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::Engine {
namespace {

// Moves toward a target at a fixed speed with MovePosition on every fixed tick.
class Mover : public Component {
public:
    Mover(Vec2 target, float speed) : target_(target), speed_(speed) {}
    // Stays -1 until arrival has been seen, so a test can tell "never arrived" from any step
    // count.
    int arrivedOnStep = -1;
    int steps = 0;

protected:
    void FixedTick() override {
        ++steps;
        // The result is used unchecked, so the object must also carry a Rigidbody.
        auto* rb = object().GetComponent<Rigidbody>();
        Vec2 to = target_ - rb->position();
        float step = speed_ * Time::fixedDeltaTime();
        // Returning here also keeps a zero-length vector away from Normalized().
        if (to.Magnitude() <= 1e-6f) {
            // Arrival is noticed one tick after the move that caused it, hence the minus one: the
            // 30th move lands, tick 31 sees no distance left and records 30. Later ticks leave the
            // value alone.
            if (arrivedOnStep < 0) arrivedOnStep = steps - 1;
            return;
        }
        // The last step may be a hair longer than the others: float sums drift.
        rb->MovePosition(to.Magnitude() <= step * 1.001f ? target_ : rb->position() + to.Normalized() * step);
    }

private:
    Vec2 target_;
    float speed_;
};

class RigidbodyTest : public ::testing::Test {
protected:
    // Must be declared before physics, whose initializer asks this world for the service.
    World world;
    Physics& physics = world.GetService<Physics>();
};

// 3 units at 5 units/s is 0.1 per step: 30 steps, the last one landing exactly.
TEST_F(RigidbodyTest, KinematicMovePositionReachesItsTargetInTheExpectedSteps) {
    Object& o = world.CreateObject("mover");
    o.SetPosition({1.f, 1.f});
    auto& rb = o.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic});
    o.AddComponent<CircleCollider>();
    auto& mover = o.AddComponent<Mover>(Vec2{4.f, 1.f}, 5.f);

    // 29 steps of 0.1 from x = 1 give 3.9, one step short of the target.
    world.StepFrames(29, Clock::kFixedDeltaTime);
    EXPECT_LT(o.position().x, 4.f);
    EXPECT_NEAR(o.position().x, 3.9f, 1e-4f);
    world.StepFrames(1, Clock::kFixedDeltaTime);
    // Exact comparison works because the last MovePosition is given target_ itself, not a sum of
    // steps.
    EXPECT_EQ(o.position().xy(), (Vec2{4.f, 1.f})) << "kinematic moves end exactly on target";
    EXPECT_EQ(rb.velocity(), (Vec2{})) << "a move does not leave a velocity behind";
    // The extra steps give Mover the tick in which it records its arrival, and show that it then
    // stays put.
    world.StepFrames(5, Clock::kFixedDeltaTime);
    EXPECT_EQ(mover.arrivedOnStep, 30);
    EXPECT_EQ(o.position().xy(), (Vec2{4.f, 1.f}));
}

TEST_F(RigidbodyTest, KinematicMovePushesDynamicBodiesButWallsDoNotStopIt) {
    Object& wall = world.CreateObject("wall");
    wall.SetPosition({2.f, 0.f});
    wall.AddComponent<BoxCollider>(BoxColliderDef{.size = {0.2f, 4.f}});
    Object& crate = world.CreateObject("crate");
    // The small y offset breaks the symmetry; with centers in line, nothing would favor pushing
    // the crate to one side.
    crate.SetPosition({1.f, 0.05f});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    Object& ram = world.CreateObject("ram");
    ram.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic});
    ram.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    ram.AddComponent<Mover>(Vec2{4.f, 0.f}, 5.f);

    // The ram needs 40 steps for its 4 units, so 60 leaves some to spare.
    world.StepFrames(60, Clock::kFixedDeltaTime);
    EXPECT_EQ(ram.position().xy(), (Vec2{4.f, 0.f}));
    // Two circles of radius 0.25 clear each other at a center distance of 0.5, so 0.4 leaves room
    // for solver slack. The absolute value accepts either side.
    EXPECT_GT(std::abs(crate.position().y), 0.4f) << "squeezed against the wall, the crate goes aside";
}

TEST_F(RigidbodyTest, MovingTheObjectByCodeTeleportsTheBody) {
    Object& o = world.CreateObject("o");
    auto& rb = o.AddComponent<Rigidbody>();
    o.AddComponent<CircleCollider>();
    rb.SetVelocity({1.f, 0.f});
    world.Step(Clock::kFixedDeltaTime);
    o.SetPosition({10.f, 10.f});
    world.Step(Clock::kFixedDeltaTime);
    // The step starts from the new position and adds 1 * 0.02, giving 10.02. A pose written back
    // from before the teleport would show up here as an x near 0.04.
    EXPECT_NEAR(o.position().x, 10.02f, 1e-5f);
    EXPECT_NEAR(rb.position().y, 10.f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.f, 1e-6f) << "a teleport keeps the velocity";
}

TEST_F(RigidbodyTest, ADisabledBodyLeavesItsCollidersStaticAndKeepsItsVelocity) {
    Object& o = world.CreateObject("o");
    auto& rb = o.AddComponent<Rigidbody>();
    auto& collider = o.AddComponent<CircleCollider>();
    rb.SetVelocity({5.f, 0.f});
    world.Step(Clock::kFixedDeltaTime);
    ASSERT_EQ(collider.attachedRigidbody(), &rb);

    rb.SetEnabled(false);
    // Checked without a step in between: detaching takes effect as soon as the body is disabled.
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    // Read after disabling, as the reference for the steps below; a body still moving would gain
    // 0.3 in three of them.
    float x = o.position().x;
    world.StepFrames(3, Clock::kFixedDeltaTime);
    EXPECT_EQ(o.position().x, x);
    EXPECT_NE(physics.OverlapPoint({x, 0.f}), nullptr) << "still a static collider";

    rb.SetEnabled(true);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    world.Step(Clock::kFixedDeltaTime);
    // Velocity is not set again, so the 0.1 moved in this one step comes from the 5 units/s kept
    // while disabled.
    EXPECT_NEAR(o.position().x, x + 0.1f, 1e-5f);
}

TEST_F(RigidbodyTest, AColliderMovedUnderAnotherBodyFollowsThatBody) {
    Object& first = world.CreateObject("first");
    auto& a = first.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic});
    Object& second = world.CreateObject("second");
    second.SetPosition({5.f, 0.f});
    auto& b = second.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic});
    Object& blade = world.CreateObject("blade", &first);
    auto& collider = blade.AddComponent<CircleCollider>();
    world.Step(Clock::kFixedDeltaTime);
    // Confirms the starting attachment, without which the later switch to b would prove nothing.
    ASSERT_EQ(collider.attachedRigidbody(), &a);

    blade.SetParent(&second, false);
    b.SetVelocity({1.f, 0.f});
    // Ten steps at 1 unit/s carry the second body from x = 5 to 5.2, where the blade is looked up
    // below.
    world.StepFrames(10, Clock::kFixedDeltaTime);
    EXPECT_EQ(collider.attachedRigidbody(), &b);
    // Nothing may remain at the first body's place, which rules out a stale shape left on it.
    EXPECT_EQ(physics.OverlapPoint({0.f, 0.f}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5.2f, 0.f}), &collider);
}

TEST_F(RigidbodyTest, NeverSleepKeepsTheBodyAwakeAndCloneCopiesTheSettings) {
    Object& resting = world.CreateObject("resting");
    resting.AddComponent<Rigidbody>();
    resting.AddComponent<CircleCollider>();
    Object& awake = world.CreateObject("awake");
    // Kept well apart so that contact between the two bodies cannot affect their sleep state.
    awake.SetPosition({5.f, 0.f});
    awake.AddComponent<Rigidbody>(RigidbodyDef{.mass = 3.f, .sleepMode = SleepMode::NeverSleep});
    awake.AddComponent<CircleCollider>();
    // 100 steps are 2 s without motion, long enough for the resting body to fall asleep.
    world.StepFrames(100, Clock::kFixedDeltaTime);
    EXPECT_TRUE(resting.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_FALSE(awake.GetComponent<Rigidbody>()->IsSleeping());

    Object& copy = world.Instantiate(awake);
    auto* rb = copy.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 3.f);
    EXPECT_EQ(rb->sleepMode(), SleepMode::NeverSleep);
    ASSERT_NE(copy.GetComponent<CircleCollider>(), nullptr);
    // The copied collider must attach to the copy's own body, not to the one it was cloned from.
    EXPECT_EQ(copy.GetComponent<CircleCollider>()->attachedRigidbody(), rb);
}

}  // namespace
}  // namespace Duskreach::Engine
