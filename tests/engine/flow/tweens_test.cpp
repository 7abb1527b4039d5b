/*
 * Starts tweens on objects and on plain values in a real World, then steps frames by hand and
 * compares the result with a fraction of the way. The tweens are never advanced directly:
 * world.Step moves them and writes the values back through the object or the setter. One-second
 * durations and quarter-second steps make the expected numbers exact quarters. The fixture gives
 * each test its own World, so tweens left running at the end of one test do not reach the next.
 */
#include "engine/flow/tweens.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

// Passed wherever a value is checked mid-flight, so that half the time means half the distance.
const TweenSettings kLinear{.ease = Ease::Linear};

class TweensTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(TweensTest, ObjectHelpersMoveScaleAndTurnFromWhereTheObjectIsWhenTheyStart) {
    Object& parent = world.CreateObject("parent");
    parent.SetLocalPosition({10.f, 0.f});
    Object& o = world.CreateObject("o", &parent);
    o.SetLocalPosition({1.f, 2.f});  // world (11, 2)
    Tweens::MoveX(o, 15.f, 1.f, kLinear);
    Tweens::MoveY(o, 6.f, 1.f, kLinear);
    Object& b = world.CreateObject("b");
    Tweens::Move(b, Vec3{4.f, -4.f, 0.f}, 1.f, kLinear);
    Tweens::LocalScale(b, 3.f, 1.f, kLinear);
    Tweens::LocalRotateZ(b, -360.f, 1.f, kLinear);
    world.Step(0.25f);
    world.Step(0.25f);
    // Half of the second has passed. MoveX works in world space: it goes from 11 towards 15 and
    // stands at 13, where a local start of 1 would give 8.
    EXPECT_FLOAT_EQ(o.position().x, 13.f);
    EXPECT_FLOAT_EQ(o.position().y, 4.f);
    EXPECT_EQ(b.position(), (Vec3{2.f, -2.f, 0.f}));
    EXPECT_EQ(b.localScale(), (Vec3{2.f, 2.f, 2.f}));
    EXPECT_FLOAT_EQ(b.localRotationZ(), -180.f) << "angles are not wrapped";
    world.StepFrames(2, 0.25f);
    EXPECT_EQ(o.position(), (Vec3{15.f, 6.f, 0.f}));
    EXPECT_FLOAT_EQ(b.localRotationZ(), -360.f);
}

TEST_F(TweensTest, AnObjectsTweensEndWithIt) {
    Object& o = world.CreateObject("o");
    Tween t = Tweens::MoveX(o, 5.f, 1.f);
    world.Destroy(o);
    world.Step(0.25f);
    EXPECT_FALSE(t.active());

    // A tween owned elsewhere outlives the object and leaves it alone.
    Object& keeper = world.CreateObject("keeper");
    Object& moved = world.CreateObject("moved");
    Tween kept = Tweens::MoveX(moved, 5.f, 1.f, {.owner = &keeper});
    world.Destroy(moved);
    world.StepFrames(2, 0.25f);
    EXPECT_TRUE(kept.active());
}

TEST_F(TweensTest, ColourAndAlphaGoThroughAGetterAndSetter) {
    Color tint{1.f, 0.f, 0.f, 1.f};
    auto get = [&tint] { return tint; };
    auto set = [&tint](Color c) { tint = c; };
    Tweens::To(get, set, Color{0.f, 0.f, 1.f, 1.f}, 1.f, kLinear);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(tint.r, 0.75f);
    EXPECT_FLOAT_EQ(tint.b, 0.25f);

    Color label{0.2f, 0.4f, 0.6f, 1.f};
    Tweens::Alpha([&label] { return label; }, [&label](Color c) { label = c; }, 0.f, 1.f, kLinear);
    // The label tween began after the first step, so it is only a quarter through: alpha goes from
    // 1 to 0.75.
    world.Step(0.25f);
    EXPECT_EQ(label, (Color{0.2f, 0.4f, 0.6f, 0.75f})) << "only the alpha moves";

    Vec2 v{0.f, 0.f};
    Tweens::FromTo(Vec2{0.f, 0.f}, Vec2{4.f, 8.f}, 1.f, [&v](Vec2 x) { v = x; }, kLinear);
    world.Step(0.25f);
    EXPECT_EQ(v, (Vec2{1.f, 2.f}));
}

}  // namespace
}  // namespace Duskreach::Engine
