/*
 * Turns a room's bounds and the tile names of two layers into a grid of movement costs, and
 * collects the preferred cells on the way. The tests then use the grid to convert between indexes
 * and world positions and to search for the nearest open spot. Cost 0 blocks a cell, preferred
 * tiles are the cheapest to cross and cells without tiles have an ordinary cost.
 */
#include "dungeon/room_penalty_grid.h"

#include <gtest/gtest.h>

#include <map>

namespace Duskreach::Dungeon {
namespace {

// Tile names match whatever their case: the second test blocks a cell whose tile is "deepwater".
const std::vector<std::string> kUnwalkable = {"Wall", "DeepWater"};

TEST(RoomPenaltyGridTest, PreferredCellsKeepAFiveCellMarginButEveryPreferredTileCostsOne) {
    std::vector<Cell> preferred;
    // A 40 x 30 template from (-3, 2): dx 39, dy 29, every cell a preferred tile ("enemypath").
    const CellXY lower{-3, 2};
    // Both bounds are inclusive: 36 - (-3) + 1 = 40 columns and 31 - 2 + 1 = 30 rows. The third
    // argument is where the room is placed in the world.
    const RoomPenaltyGrid grid = BuildPenaltyGrid(lower, {36, 31}, {100.f, 50.f, 0.f},
                                                  [](CellXY) { return std::string_view("enemypath"); }, {}, "EnemyPath",
                                                  kUnwalkable, preferred);
    ASSERT_EQ(grid.width(), 40);
    ASSERT_EQ(grid.height(), 30);
    EXPECT_EQ(preferred.size(), 28u * 18u) << "i 6..33, j 6..23";
    // Preferred cells are stored in template coordinates, the lower bound plus the index, and not
    // as grid indexes.
    EXPECT_EQ(preferred.front(), (Cell{lower.x + 6, lower.y + 6, 0}));
    EXPECT_EQ(preferred.back(), (Cell{lower.x + 33, lower.y + 23, 0}));
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 30; ++j) EXPECT_EQ(grid.Penalty(i, j), RoomPenaltyGrid::kPreferred);
    // Cell and world meet: the centre of entry (0, 0) is the template's lower cell, placed.
    EXPECT_EQ(grid.IndexToWorld(0, 0), (Engine::Vec3{97.5f, 52.5f, 0.f}));
    EXPECT_EQ(grid.WorldToIndex({97.9f, 52.1f, 0.f}), (CellXY{0, 0}));
    EXPECT_EQ(grid.WorldToIndex({96.9f, 52.1f, 0.f}), std::nullopt);
}

TEST(RoomPenaltyGridTest, UnwalkableTilesBlockOverPreferredAndEmptyCellsAreOrdinary) {
    // Cell (0, 0) is preferred in this layer and deep water in the other, which shows that
    // blocking wins over preference.
    std::map<std::pair<int, int>, std::string> collision{{{0, 0}, "EnemyPath"}, {{1, 0}, "Wall"}};
    std::map<std::pair<int, int>, std::string> water{{{2, 0}, "deepwater"}, {{0, 0}, "DeepWater"}};
    auto at = [](const auto& map) {
        // The map is held by reference and the views point into its strings, so both maps have to
        // outlive the call that builds the grid.
        return [&map](CellXY c) {
            const auto it = map.find({c.x, c.y});
            return it != map.end() ? std::string_view(it->second) : std::string_view();
        };
    };
    std::vector<Cell> preferred;
    const RoomPenaltyGrid grid = BuildPenaltyGrid({0, 0}, {3, 0}, {}, at(collision), at(water), "EnemyPath", kUnwalkable, preferred);
    EXPECT_EQ(grid.Penalty(0, 0), 0) << "preferred and unwalkable";
    EXPECT_EQ(grid.Penalty(1, 0), 0) << "a wall";
    EXPECT_EQ(grid.Penalty(2, 0), 0) << "only deep water";
    EXPECT_EQ(grid.Penalty(3, 0), 40) << "no tiles at all";
    EXPECT_FALSE(grid.IsWalkable(2, 0));
    EXPECT_TRUE(grid.IsWalkable(3, 0));
}

// A 15 x 9 room: a wall ring and a 3 x 3 pillar in the middle. The open spot nearest a point
// keeps its whole square of cells off the walls and off the pillar, and away from what is avoided.
TEST(RoomPenaltyGridTest, TheNearestOpenSpotKeepsItsSquareOffTheWallsAndApartFromOthers) {
    std::vector<Cell> preferred;
    auto wall = [](CellXY c) {
        const bool ring = c.x == 0 || c.y == 0 || c.x == 14 || c.y == 8;
        const bool pillar = c.x >= 6 && c.x <= 8 && c.y >= 3 && c.y <= 5;
        return std::string_view(ring || pillar ? "Wall" : "");
    };
    const RoomPenaltyGrid grid = BuildPenaltyGrid({0, 0}, {14, 8}, {}, wall, {}, "", kUnwalkable, preferred);
    struct Case {
        const char* what;
        Engine::Vec3 near;
        int clearance;
        std::vector<Engine::Vec3> avoid;
        float apart;
        std::optional<CellXY> spot;
    };
    // With clearance 1 the whole 3 x 3 square must be open, so x can be 2 to 4 or 10 to 12. From
    // the pillar, (4, 4) and (10, 4) are equally near and (4, 4) is chosen. Keeping 5 away from
    // (4, 4) rules out the left side, which leaves (10, 4). Clearance 3 needs 7 x 7 cells, and the
    // pillar cuts into each place where that would fit between the walls.
    const Case cases[] = {
        {"on the pillar: beside it", {7.5f, 4.5f, 0.f}, 1, {}, 0.f, CellXY{4, 4}},
        {"an open cell itself", {2.5f, 2.5f, 0.f}, 1, {}, 0.f, CellXY{2, 2}},
        {"a wall cell: one in from it", {0.5f, 4.5f, 0.f}, 1, {}, 0.f, CellXY{2, 4}},
        {"apart from one taken", {4.5f, 4.5f, 0.f}, 1, {{4.5f, 4.5f, 0.f}}, 5.f, CellXY{10, 4}},
        {"no square that large", {3.5f, 4.5f, 0.f}, 3, {}, 0.f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(grid.NearestOpenIndex(c.near, c.clearance, c.avoid, c.apart), c.spot);
    }
}

}  // namespace
}  // namespace Duskreach::Dungeon
