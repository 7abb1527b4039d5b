/*
 * Places one room against another so that their doorways meet on neighbouring cells, and tests
 * whether two rooms' bounds overlap. Bounds include their upper cells in both.
 */
#include "dungeon/room_placement.h"

#include "dungeon/room.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

TEST(RoomPlacementTest, ANewRoomsSouthDoorwaySitsOneCellAboveTheParentsNorthDoorway) {
    Room parent;
    parent.lowerBounds = parent.templateLowerBounds = {0, 0};
    const Doorway north{.position = {10, 20}, .orientation = Orientation::North};
    Room child;
    child.templateLowerBounds = {-5, 0};
    child.templateUpperBounds = {5, 12};
    const Doorway south{.position = {0, 0}, .orientation = Orientation::South};

    // The parent is not shifted, so its doorway is at (10, 20) on the floor and the child's goes
    // to (10, 21). The child's template moves by that much: (-5, 0) becomes (5, 21) and (5, 12)
    // becomes (15, 33).
    PlaceAtDoorway(parent, north, child, south);
    EXPECT_EQ(child.lowerBounds, (CellXY{5, 21}));
    EXPECT_EQ(child.upperBounds, (CellXY{15, 33}));
    EXPECT_EQ(child.TemplateToFloor(south.position), (CellXY{10, 21}));
}

TEST(RoomPlacementTest, BoundsThatShareACellOverlap) {
    struct Case {
        CellXY lowerA, upperA, lowerB, upperB;
        bool overlap;
    };
    // Because the upper cell belongs to the room, a room ending at x 10 overlaps one starting at
    // 10 but not one starting at 11.
    for (const Case& c : {Case{{0, 0}, {10, 5}, {10, 0}, {20, 5}, true},   // one shared column
                          Case{{0, 0}, {10, 5}, {11, 0}, {20, 5}, false},  // side by side
                          Case{{0, 0}, {10, 5}, {2, 5}, {4, 9}, true},     // one shared row
                          Case{{0, 0}, {10, 5}, {2, 6}, {4, 9}, false},
                          Case{{0, 0}, {10, 10}, {3, 3}, {4, 4}, true}}) {  // inside
        EXPECT_EQ(BoundsIntersect(c.lowerA, c.upperA, c.lowerB, c.upperB), c.overlap)
            << c.lowerB.x << "," << c.lowerB.y;
        // The same pair the other way round, since the answer must not depend on which room comes
        // first.
        EXPECT_EQ(BoundsIntersect(c.lowerB, c.upperB, c.lowerA, c.upperA), c.overlap);
    }
}

}  // namespace
}  // namespace Duskreach::Dungeon
