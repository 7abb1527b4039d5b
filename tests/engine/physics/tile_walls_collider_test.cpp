/*
 * Builds small rooms from text drawings and checks the collider made from them: how wall cells
 * merge into rectangles, where queries and casts meet the walls, and whether a fast body is held
 * inside. Grid turns a drawing into cell flags, which go into a TileWallsCollider on a room
 * object; the world is then stepped before physics is queried or the body's position read. The
 * expected numbers follow from one-unit cells counted from the object's position. The last test
 * also swaps in a malformed grid and expects it to be rejected.
 */
#include "engine/physics/tile_walls_collider.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Engine {
namespace {

// Rows from the top; '#' is wall.
TileWallGrid Grid(std::vector<std::string> rows, Vec2 cellSize = {1.f, 1.f}, Vec2 origin = {}) {
    // The first row sets the width, so the drawing needs at least one row and the others must be
    // no shorter.
    TileWallGrid g;
    g.height = static_cast<int>(rows.size());
    g.width = static_cast<int>(rows[0].size());
    g.cellSize = cellSize;
    g.origin = origin;
    g.solid.assign(static_cast<std::size_t>(g.width * g.height), 0);
    // Grid y runs up while the drawing runs down, so y = 0 reads the last string: with five rows,
    // rows[4].
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.SetSolid(x, y, rows[static_cast<std::size_t>(g.height - 1 - y)][static_cast<std::size_t>(x)] == '#');
    return g;
}

class TileWallsTest : public ::testing::Test {
protected:
    World world;
    Physics& physics = world.GetService<Physics>();
};

TEST_F(TileWallsTest, ARoomMergesIntoFewRectanglesThatHoldItsWalls) {
    Object& room = world.CreateObject("room");
    auto& walls = room.AddComponent<TileWallsCollider>(TileWallsColliderDef{.grid = Grid({
                                                                                "##########",
                                                                                "#........#",
                                                                                "#........#",
                                                                                "#...##...#",
                                                                                "##########",
                                                                            })});
    // The two full rows give 10 cells each, the side columns between them 3 each and the pillar 2.
    // The area shows that the total matches the 28 wall cells, the count that they were really
    // merged. Whole-number areas are exact in float, so plain equality works.
    auto rects = walls.MergedRects();
    float area = 0.f;
    for (const auto& r : rects) area += r.size.x * r.size.y;
    EXPECT_EQ(rects.size(), 5u);
    EXPECT_EQ(area, 10.f + 10.f + 3.f + 3.f + 2.f);
    world.Step(Clock::kFixedDeltaTime);
    EXPECT_EQ(physics.OverlapPoint({4.5f, 1.5f}), &walls) << "the pillar";
    EXPECT_EQ(physics.OverlapPoint({2.5f, 2.5f}), nullptr) << "the floor";
}

TEST_F(TileWallsTest, ACircleCastStopsAtTheWallWithTheHitPoint) {
    Object& room = world.CreateObject("room");
    room.SetPosition({-4.f, -2.f});  // the grid follows its object
    room.AddComponent<TileWallsCollider>(TileWallsColliderDef{.grid = Grid({
                                                                  "########",
                                                                  "#......#",
                                                                  "#......#",
                                                                  "########",
                                                              },
                                                              {1.f, 1.f})});
    world.Step(Clock::kFixedDeltaTime);

    // The inner faces are at x = -3 and x = 3, y = -1 and y = 1.
    RaycastHit hit = physics.CircleCast({0.f, 0.f}, 0.25f, {1.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 3.f, 0.01f);
    EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
    // The distance is how far the circle's centre travels: the face at 3 less the radius 0.25.
    EXPECT_NEAR(hit.distance, 2.75f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    // The centre moves down and left equally. It touches the floor at (-0.75, -0.75), long before
    // x = -2.75 where it would reach the left wall, so the contact lies straight below at (-0.75,
    // -1).
    hit = physics.CircleCast({0.f, 0.f}, 0.25f, Vec2{-1.f, -1.f}, 5.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, -1.f, 0.01f) << "the floor face is met first";
    EXPECT_NEAR(hit.point.x, -0.75f, 0.01f);
}

TEST_F(TileWallsTest, BodiesStayInsideAndABadGridIsRefused) {
    Object& room = world.CreateObject("room");
    auto& walls = room.AddComponent<TileWallsCollider>(TileWallsColliderDef{.grid = Grid({
                                                                                "#####",
                                                                                "#...#",
                                                                                "#####",
                                                                            })});
    Object& ball = world.CreateObject("ball");
    ball.SetPosition({2.5f, 1.5f});
    ball.AddComponent<Rigidbody>().SetVelocity({20.f, 0.f});
    ball.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    world.StepFrames(20, Clock::kFixedDeltaTime);
    // The right wall's inner face is at x = 4, so a ball of radius 0.25 stops with its centre at
    // 3.75; the rest is tolerance.
    EXPECT_LT(ball.position().x, 3.76f);

    Testing::LogCapture logs;
    TileWallGrid bad;
    bad.width = 3;
    bad.height = 3;
    // Four flags for nine cells: the size disagrees with width times height.
    bad.solid.assign(4, 1);
    walls.SetGrid(bad);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "3x3 grid needs 9 cell flags"));
    EXPECT_EQ(walls.grid().width, 5) << "the old walls stay";
}

}  // namespace
}  // namespace Duskreach::Engine
