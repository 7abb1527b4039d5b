/*
 * Drives the jump step, which moves its user along the ground line to the aimed point while a
 * curve lifts it up the screen. The step completes when it is started and the motion then runs as
 * the world steps, so the tests follow it through moving() and the user's position. Walls check
 * both parts of the motion: one across the path shortens the jump, and one above the path limits
 * the lift. Stopping partway must freeze the user in place.
 */
#include "abilities/effects/add_jump_motion_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.05f;

// The curve rises from 0 to 1 at half time and falls back to 0, so with heightY 2 the full lift is
// 2, reached after 0.5 s. The cast gives null if the factory returns another type.
std::shared_ptr<AddJumpMotionEffect> Jump() {
    return std::dynamic_pointer_cast<AddJumpMotionEffect>(AbilityFactory::ReadAbilityEffect(Engine::Json{
        {"type", "AddJumpMotionEffect"},
        {"heightY", 2.0},
        {"jumpDuration", 1.0},
        {"animationCurve", {{0.0, 0.0}, {0.5, 1.0}, {1.0, 0.0}}},
        {"obstacleLayer", {"Default"}}}));
}

TEST(AddJumpMotionEffectTest, TheUserArcsOverTheGroundLineAndLandsOnTheAimedPoint) {
    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
    world.Step(kFrame);
    auto jump = Jump();
    ASSERT_NE(jump, nullptr);
    int finished = 0;
    jump->StartEffect(std::make_shared<AbilityData>(&user, Vec3{4.f, 0.f, 0.f}), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    // 10 frames are 0.5 s, half the jump. At 4 units a second one frame covers 0.2, which the
    // tolerance of 0.25 allows for.
    world.StepFrames(10, kFrame);
    EXPECT_NEAR(user.position().x, 2.f, 0.25f) << "half way along the ground";
    EXPECT_GT(user.position().y, 1.5f) << "lifted near its peak";
    // 22 frames in all make 1.1 s, past the jump's 1 s.
    world.StepFrames(12, kFrame);
    EXPECT_FALSE(jump->moving());
    EXPECT_NEAR(user.position().x, 4.f, 1e-4f);
    EXPECT_NEAR(user.position().y, 0.f, 0.05f);
}

// A leap aimed past a room's wall landed on the far side of it, outside the floor.
TEST(AddJumpMotionEffectTest, AWallOnTheWayCutsTheJumpShortOnTheNearSide) {
    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
    Engine::Object& wall = world.CreateObject("Wall");
    wall.SetPosition({2.5f, 0.f, 0.f});
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 10.f}});
    world.Step(kFrame);
    auto jump = Jump();
    ASSERT_NE(jump, nullptr);
    jump->StartEffect(std::make_shared<AbilityData>(&user, Vec3{4.f, 0.f, 0.f}), {});
    world.StepFrames(22, kFrame);
    EXPECT_FALSE(jump->moving());
    // The wall is 1 wide around x = 2.5, so the face towards the user is at x = 2.
    EXPECT_NEAR(user.position().x, 2.f - jump->landingRadius, 1e-3f) << "its landing radius short of the wall's face";
    EXPECT_NEAR(user.position().y, 0.f, 0.05f);
}

// The lift is a move up the screen: under a wall it lifted the body into it.
TEST(AddJumpMotionEffectTest, UnderAWallTheLiftKeepsOutOfIt) {
    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
    Engine::Object& wall = world.CreateObject("Wall");
    wall.SetPosition({2.f, 1.5f, 0.f});  // its lower face at y = 1
    // 10 wide around x = 2, it covers x from -3 to 7 and so hangs over the whole path from 0 to 4.
    // An unhindered lift of 2 would carry the user into it.
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {10.f, 1.f}});
    world.Step(kFrame);
    auto jump = Jump();
    jump->StartEffect(std::make_shared<AbilityData>(&user, Vec3{4.f, 0.f, 0.f}), {});
    // Tracked on each frame, because the user is back on the ground at the end and its final
    // position would not show how high it went.
    float highest = 0.f;
    for (int i = 0; i < 22; ++i) {
        world.Step(kFrame);
        highest = std::max(highest, user.position().y);
    }
    EXPECT_LT(highest + jump->landingRadius, 1.f) << "the body stays below the wall's face";
    EXPECT_GT(highest, 0.f) << "it still jumps where there is room";
    EXPECT_NEAR(user.position().x, 4.f, 1e-4f);
    EXPECT_NEAR(user.position().y, 0.f, 0.05f);
}

TEST(AddJumpMotionEffectTest, StoppingTheJumpLeavesTheUserWhereItWas) {
    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
    world.Step(kFrame);
    auto jump = Jump();
    jump->StartEffect(std::make_shared<AbilityData>(&user, Vec3{4.f, 0.f, 0.f}), {});
    // 0.3 s into a jump of 1 s, so the user is still on its way.
    world.StepFrames(6, kFrame);
    ASSERT_TRUE(jump->moving());
    jump->StopMotion();
    const Vec3 at = user.position();
    world.StepFrames(10, kFrame);
    EXPECT_FALSE(jump->moving());
    // Neither the rest of the path nor a fall back to the ground line follows: x and y both stay
    // as they were when it stopped.
    EXPECT_FLOAT_EQ(user.position().x, at.x);
    EXPECT_FLOAT_EQ(user.position().y, at.y);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
