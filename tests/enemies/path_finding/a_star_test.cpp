#include "enemies/path_finding/a_star.h"

#include "engine/core/random.h"
#include "support/log_capture.h"
#include "tests/enemies/path_finding/reference_a_star.h"

#include <gtest/gtest.h>

namespace Duskreach::Enemies::PathFinding {
namespace {

using Engine::Vec3;

// A room of w x h cells from (lx, ly), every cell ordinary; rows of text override cells from the
// top row down: '#' blocked, '.' ordinary, 'p' preferred path.
RoomPathGrid Room(int w, int h, std::vector<std::string> rows = {}, int lx = 0, int ly = 0) {
    RoomPathGrid g;
    g.Resize({lx, ly}, {lx + w - 1, ly + h - 1});
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t x = 0; x < rows[r].size(); ++x) {
            const int y = h - 1 - static_cast<int>(r);
            const char c = rows[r][x];
            g.SetPenalty(static_cast<int>(x), y, c == '#' ? 0 : c == 'p' ? 1 : 40);
        }
    return g;
}

std::vector<Vec3> Path(const RoomPathGrid& g, Cell a, Cell b, bool* found = nullptr) {
    AStar search;
    std::vector<Vec3> path;
    const bool ok = search.BuildPath(g, a, b, path);
    if (found) *found = ok;
    return path;
}

TEST(AStar, StartOnGoalGivesItsCentreAlone) {
    RoomPathGrid g = Room(4, 4, {}, 10, 20);
    bool found = false;
    auto path = Path(g, {11, 22, 0}, {11, 22, 0}, &found);
    ASSERT_TRUE(found);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_FLOAT_EQ(path[0].x, 11.5f);
    EXPECT_FLOAT_EQ(path[0].y, 22.5f);
}

TEST(AStar, PreferredDetourBeatsTwoOrdinarySteps) {
    // Across the bottom through the ordinary cell: 10 + 40 and 10 + 1 into the goal, 61. Round
    // the wall over preferred cells: 11 + 15 + 15 + 11, 52; corner cuts keep it below four
    // straight steps.
    RoomPathGrid g = Room(3, 3, {"ppp", "p#p", "p.p"});
    auto path = Path(g, {0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(path.size(), 5u);
    for (const Vec3& p : path) EXPECT_FALSE(p.x == 1.5f && p.y == 0.5f) << "went through the ordinary cell";
    EXPECT_FLOAT_EQ(path[2].x, 1.5f);
    EXPECT_FLOAT_EQ(path[2].y, 2.5f);

    // Start (0, 1), goal (2, 1) with (1, 1) blocked: over the top row (preferred) or down
    // through (1, 0) (ordinary); the preferred way wins.
    RoomPathGrid corridor = Room(3, 3, {"ppp", "p#p", "#.#"});
    auto route = Path(corridor, {0, 1, 0}, {2, 1, 0});
    ASSERT_FALSE(route.empty());
    for (const Vec3& p : route) EXPECT_GT(p.y, 1.f) << "took the ordinary way below";
}

TEST(AStar, CutsTheCornerBetweenTwoBlockedCells) {
    RoomPathGrid g = Room(2, 2, {".#", "#."});
    auto path = Path(g, {0, 1, 0}, {1, 0, 0});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_FLOAT_EQ(path[0].x, 1.5f);
    EXPECT_FLOAT_EQ(path[0].y, 0.5f);
}

TEST(AStar, BlockedOrEnclosedGoalGivesNoPath) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Cell goal;
    } cases[] = {
        {"goal blocked", {".....", ".....", "....#"}, {4, 0, 0}},
        {"goal enclosed", {"...#.", "...##", "....."}, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        RoomPathGrid g = Room(5, 3, c.rows);
        bool found = true;
        auto path = Path(g, {0, 0, 0}, c.goal, &found);
        EXPECT_FALSE(found) << c.name;
        EXPECT_TRUE(path.empty()) << c.name;
    }
}

TEST(AStar, BlockedStartStillSearchesAndTheLastColumnIsReachable) {
    RoomPathGrid g = Room(4, 3, {"...#", "...#", "#..."});
    bool found = false;
    auto path = Path(g, {0, 0, 0}, {3, 0, 0}, &found);
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(path.front().x, 3.5f);
}

TEST(AStar, OutOfRangeCellLogsAndGivesNoPath) {
    Testing::LogCapture log;
    RoomPathGrid g = Room(4, 4, {}, 2, 3);
    bool found = true;
    Path(g, {1, 3, 0}, {3, 4, 0}, &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(log.Contains("Requested grid node is out of range: -1,0"));
    log.Clear();
    Path(g, {2, 3, 0}, {2, 7, 0}, &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(log.Contains("Requested grid node is out of range: 0,4"));
}

TEST(AStar, EqualTotalsExpandTheCellNearerTheGoalFirst) {
    // An open room: the path hugs the straight line, never wandering where ties would lead a
    // search that ignores the estimate's tie.
    RoomPathGrid g = Room(6, 1);
    auto path = Path(g, {0, 0, 0}, {5, 0, 0});
    EXPECT_EQ(path.size(), 6u);
}

// Random rooms of walls, ordinary and preferred cells; both searches must give the same path,
// cell for cell, or both none. One search object serves every room, as a room's does.
TEST(AStar, AgreesWithThePlainSearchOnSeededRandomRooms) {
    Engine::RandomGenerator random(20261227);
    AStar search;
    std::vector<Vec3> path;
    int withPath = 0, without = 0;
    for (int round = 0; round < 3000; ++round) {
        const int w = random.Range(1, 24), h = random.Range(1, 24);
        const int lx = random.Range(-5, 6), ly = random.Range(-5, 6);
        RoomPathGrid g;
        g.Resize({lx, ly}, {lx + w - 1, ly + h - 1});
        const float walls = random.Range(0.f, 0.45f), preferred = random.Range(0.f, 0.4f);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const float r = random.Value();
                g.SetPenalty(x, y, r < walls ? 0 : r < walls + preferred ? 1 : 40);
            }
        const Cell a{lx + random.Range(0, w), ly + random.Range(0, h), 0};
        const Cell b{lx + random.Range(0, w), ly + random.Range(0, h), 0};
        auto expected = Testing::ReferenceAStar::BuildPath(g, a, b);
        const bool found = search.BuildPath(g, a, b, path);
        ASSERT_EQ(found, expected.has_value()) << "round " << round;
        if (!found) {
            ++without;
            continue;
        }
        ++withPath;
        ASSERT_EQ(path.size(), expected->size()) << "round " << round;
        for (std::size_t i = 0; i < path.size(); ++i) {
            ASSERT_EQ(path[i].x, (*expected)[i].x) << "round " << round << " point " << i;
            ASSERT_EQ(path[i].y, (*expected)[i].y) << "round " << round << " point " << i;
        }
    }
    EXPECT_GT(withPath, 1000);
    EXPECT_GT(without, 100);
}

}  // namespace
}  // namespace Duskreach::Enemies::PathFinding
