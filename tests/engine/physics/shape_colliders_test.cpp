/*
 * Probes collider shapes with single points placed just inside and just outside the expected
 * outline, so a wrong radius, scale, turn or offset flips at least one answer. Each test builds
 * its object in a fresh world and asks the collider directly. The polygon test also queries the
 * physics service, to see how many colliders it reports for one shape.
 */
#include "engine/physics/shape_colliders.h"

#include "engine/physics/physics.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Engine {
namespace {

class ShapeCollidersTest : public ::testing::Test {
protected:
    World world;
    // Must stay below world: members are initialised in declaration order, and this reference
    // comes from it.
    Physics& physics = world.GetService<Physics>();
};

TEST_F(ShapeCollidersTest, CapsuleHasRoundEndsAndFollowsItsDirection) {
    Object& o = world.CreateObject("capsule");
    auto& capsule = o.AddComponent<CapsuleCollider>(CapsuleColliderDef{.size = {1.f, 3.f}});
    EXPECT_TRUE(capsule.OverlapPoint({0.f, 1.45f}));
    // The upper cap has radius 0.5 and centre (0, 1), so this point is about 0.64 away from it.
    EXPECT_FALSE(capsule.OverlapPoint({0.45f, 1.45f})) << "the corner is rounded off";
    EXPECT_TRUE(capsule.OverlapPoint({0.45f, 0.f}));

    capsule.SetDirection(CapsuleDirection::Horizontal);
    EXPECT_TRUE(capsule.OverlapPoint({0.f, 1.45f})) << "shorter along than across: a circle of the larger side";
    EXPECT_FALSE(capsule.OverlapPoint({1.2f, 1.2f}));
    capsule.SetSize({3.f, 1.f});
    EXPECT_TRUE(capsule.OverlapPoint({1.45f, 0.f}));
    EXPECT_FALSE(capsule.OverlapPoint({0.f, 0.6f}));
}

TEST_F(ShapeCollidersTest, ShapesScaleRotateAndOffsetWithTheirObject) {
    Object& o = world.CreateObject("box");
    o.SetPosition({10.f, 0.f});
    o.SetRotationZ(90.f);
    o.SetLocalScale({2.f, 1.f, 1.f});
    auto& box = o.AddComponent<BoxCollider>(BoxColliderDef{.size = {1.f, 0.2f}, .offset = {0.5f, 0.f}});
    // Local x (length 1, offset 0.5, scaled 2) points up the world y axis after the turn.
    EXPECT_TRUE(box.OverlapPoint({10.f, 1.9f}));
    // The box covers y 0 to 2 and x 9.9 to 10.1, so this point is past its near end and the next
    // past its side.
    EXPECT_FALSE(box.OverlapPoint({10.f, -0.1f}));
    EXPECT_FALSE(box.OverlapPoint({10.3f, 1.f}));

    auto& circle = o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.5f});
    EXPECT_TRUE(circle.OverlapPoint({10.9f, 0.f})) << "a circle takes the larger scale";
}

TEST_F(ShapeCollidersTest, APolygonOfManyPointsIsSplitAndStillWhole) {
    std::vector<Vec2> ring;
    for (int i = 0; i < 20; ++i) {
        float a = static_cast<float>(i) * 2.f * 3.14159265f / 20.f;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    Object& o = world.CreateObject("ring");
    auto& poly = o.AddComponent<PolygonCollider>(PolygonColliderDef{.points = ring});
    for (int i = 0; i < 20; ++i) {
        // Half a step turns the probe to the middle of an edge, where the outline is nearest the
        // centre: cos(9 degrees), about 0.988, lies between 0.9 and 1.05.
        float a = (static_cast<float>(i) + 0.5f) * 2.f * 3.14159265f / 20.f;
        EXPECT_TRUE(poly.OverlapPoint({0.9f * std::cos(a), 0.9f * std::sin(a)})) << i;
        EXPECT_FALSE(poly.OverlapPoint({1.05f * std::cos(a), 1.05f * std::sin(a)})) << i;
    }
    EXPECT_EQ(physics.OverlapCircleAll({0.f, 0.f}, 0.1f).size(), 1u) << "one collider, however many pieces";
}

}  // namespace
}  // namespace Duskreach::Engine
