#include "abilities/effects/add_blink_motion_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.02f;

class AddBlinkMotionEffectTest : public ::testing::Test {
protected:
    AddBlinkMotionEffectTest() {
        user.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f, .freezeRotation = true});
        world.Step(kFrame);
    }
    std::shared_ptr<AddBlinkMotionEffect> Blink(bool back) {
        auto effect = std::dynamic_pointer_cast<AddBlinkMotionEffect>(AbilityFactory::ReadAbilityEffect(
            Engine::Json{{"type", "AddBlinkMotionEffect"}, {"duration", 0.2}, {"backDodge", back}, {"obstacleLayer", {"Default"}}}));
        EXPECT_NE(effect, nullptr);
        return effect;
    }
    // Where the user ends up after a blink from the origin aimed at (2, 0).
    float BlinkOut(AddBlinkMotionEffect& effect) {
        user.SetPosition({});
        auto data = std::make_shared<AbilityData>(&user, Vec3{2.f, 0.f, 0.f});
        data->abilityRange = 5.f;
        effect.StartEffect(data, {});
        world.StepFrames(20, kFrame);
        EXPECT_FALSE(effect.moving());
        return user.position().x;
    }

    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
};

TEST_F(AddBlinkMotionEffectTest, ABackBlinkStopsWhereACircleOfATenthFirstTouchesTheWallEvenBeyondTheMirroredPoint) {
    auto back = Blink(true);
    const float open = BlinkOut(*back);
    ASSERT_LT(open, -1.5f) << "away from the aimed point";
    // A wall whose face lies at x = -3, beyond the mirrored point (-2) but within the range.
    Engine::Object& wall = world.CreateObject("Wall");
    wall.SetPosition({-3.5f, 0.f, 0.f});
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 10.f}});
    world.Step(kFrame);
    const float walled = BlinkOut(*back);
    // The routine's last move is at the same share of the way in both runs, so the ends scale
    // with the targets: the touching point (-3) against the mirrored point (-2).
    EXPECT_NEAR(walled / open, 3.f / 2.f, 1e-3f);
}

TEST_F(AddBlinkMotionEffectTest, StoppingTheMotionLeavesTheUserWhereTheBlinkHadBroughtIt) {
    auto forward = Blink(false);
    auto data = std::make_shared<AbilityData>(&user, Vec3{2.f, 0.f, 0.f});
    int finished = 0;
    forward->StartEffect(data, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "reported when the motion starts";
    world.StepFrames(4, kFrame);
    ASSERT_TRUE(forward->moving());
    const float at = user.position().x;
    ASSERT_GT(at, 0.f);
    forward->StopMotion();
    world.StepFrames(10, kFrame);
    EXPECT_FALSE(forward->moving());
    EXPECT_NEAR(user.position().x, at, 0.05f) << "no further move";
    EXPECT_LT(user.position().x, 1.5f);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
