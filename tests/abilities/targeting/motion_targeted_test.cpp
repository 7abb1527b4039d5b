/*
 * Drives a dash's aiming through the global drag and release events and checks the end point left
 * in the ability context. A drag sets direction and, without snapping, distance, and an obstacle
 * sweep may shorten the result. A tap, which is a zero drag, falls back to the closest target or
 * the last movement. A last test fixes which settings a clone keeps.
 */
#include "abilities/targeting/motion_targeted.h"

#include "abilities/ability_data.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "support/ability_player_double.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Targeting {
namespace {

using Foundation::GameStaticEvents;
using Player::SkillAction;

// The player at the origin; a wall whose face is at x = -2.
class MotionTargetedTest : public ::testing::Test {
protected:
    MotionTargetedTest() {
        Engine::Object& o = world.CreateObject("player");
        o.SetTag("Player");
        player = &o.AddComponent<Testing::AbilityPlayerDouble>();
        Engine::Object& wall = world.CreateObject("wall");
        wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
        // The box is 1 wide and centred at -2.5, which puts its near face at -2.5 + 0.5 = -2. It
        // is 6 high, so a dash straight left from the origin cannot miss it.
        wall.SetPosition({-2.5f, 0.f, 0.f});
        wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 6.f}});
        physics.SyncTransforms();
    }

    std::shared_ptr<MotionTargeted> Dash(float range) {
        auto dash = std::make_shared<MotionTargeted>();
        dash->targetingRange = range;
        dash->castRadius = 0.25f;
        dash->obstacleLayer = Engine::LayerMask::GetMask({"Obstacle"});
        return dash;
    }
    // Holds the button, drags, lets go; the context as the strategy left it.
    std::shared_ptr<AbilityData> Aim(MotionTargeted& dash, Engine::Vec2 drag) {
        // The order is that of one button press: start, drag, a frame, release, a frame. The
        // context is shared with the strategy, so the caller reads what was written up to the last
        // step.
        auto data = std::make_shared<AbilityData>(&player->object());
        dash.StartTargeting(data, SkillAction::Dodge, [this] { ++finished; });
        GameStaticEvents::InvokeAbilityDragEvent(drag);
        world.Step(0.02f);
        GameStaticEvents::InvokeAbilityRealeasedEvent(SkillAction::Dodge);
        world.Step(0.02f);
        return data;
    }

    Engine::World world;
    // Declared after world because members are initialised in declaration order and this one is
    // fetched from it.
    Engine::Physics& physics = world.GetService<Engine::Physics>();
    Testing::AbilityPlayerDouble* player = nullptr;
    int finished = 0;
};

TEST_F(MotionTargetedTest, ADragAimsTheFullRangeWhenSnappedAndStopsAtTheWall) {
    struct Case {
        const char* name;
        Engine::Vec2 drag;
        bool snap;
        Engine::Vec2 want;
    };
    // With a range of 3, a drag of 0.5 means 3 when snapped and 0.5 * 3 = 1.5 when not. To the
    // left, the circle of radius 0.25 stops with its middle at -1.75.
    const Case cases[] = {
        {"half right, snapped", {0.5f, 0.f}, true, {3.f, 0.f}},
        {"half right, not snapped", {0.5f, 0.f}, false, {1.5f, 0.f}},
        // The sweep meets the wall's face before the range: the dash stops with its circle
        // touching the face, not with its middle on it.
        {"left into the wall", {-1.f, 0.f}, true, {-2.f + 0.25f, 0.f}},
    };
    for (const Case& c : cases) {
        auto dash = Dash(3.f);
        dash->snapToTargetingRange = c.snap;
        auto data = Aim(*dash, c.drag);
        EXPECT_NEAR(data->targetPoint.x, c.want.x, 1e-4f) << c.name;
        EXPECT_NEAR(data->targetPoint.y, c.want.y, 1e-4f) << c.name;
        // The range in the context stays 3 even where the wall cuts the dash to 1.75.
        EXPECT_FLOAT_EQ(data->abilityRange, 3.f) << c.name;
    }
    EXPECT_EQ(finished, 3);
}

TEST_F(MotionTargetedTest, ATapDashesAtTheClosestTargetOrAlongTheLastMovement) {
    player->closest = Engine::Vec3(0.f, 2.f, 0.f);
    auto dash = Dash(3.f);
    auto data = Aim(*dash, {});
    // The search reaches further than the dash: the default increase of 1 is added to the range of
    // 3. The target is 2 away, so the dash ends on it instead of running its full length.
    EXPECT_FLOAT_EQ(player->lastSearchRange, 1.f + 3.f);
    EXPECT_EQ(data->targetPoint, (Engine::Vec3{0.f, 2.f, 0.f}));

    dash->autoTarget = false;
    // The closest target is still set, so only the switched-off flag keeps it from being used. The
    // last movement is half a unit long and gives direction only: the dash still covers 3.
    player->last = {0.f, -0.5f};
    data = Aim(*dash, {});
    EXPECT_NEAR(data->targetPoint.y, -3.f, 1e-5f);
}

// The asset's four aim settings are set to values other than those expected in the copy, so a
// plain member copy would fail here. The range requirement, cast radius and obstacle layer do
// carry over.
TEST_F(MotionTargetedTest, ACopyStartsItsAimFlagsOver) {
    auto asset = Dash(4.f);
    asset->snapToTargetingRange = false;
    asset->clampedInEllipse = true;
    asset->autoTarget = false;
    asset->autoTargetRangeIncrease = 3.f;
    asset->rangeRequired = true;
    auto copy = std::static_pointer_cast<MotionTargeted>(asset->Clone());
    EXPECT_TRUE(copy->snapToTargetingRange);
    EXPECT_FALSE(copy->clampedInEllipse);
    EXPECT_TRUE(copy->autoTarget);
    EXPECT_FLOAT_EQ(copy->autoTargetRangeIncrease, 1.f);
    EXPECT_TRUE(copy->rangeRequired);
    EXPECT_FLOAT_EQ(copy->castRadius, 0.25f);
    EXPECT_EQ(copy->obstacleLayer, asset->obstacleLayer);
}

}  // namespace
}  // namespace Duskreach::Abilities::Targeting
