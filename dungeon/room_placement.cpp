/*
 * Works out a new room's floor bounds from the doorway it is joined by, and tests two sets of
 * bounds for a shared cell. Placement only writes the child's bounds; it makes no overlap test, so
 * that is left to the caller.
 */
#include "dungeon/room_placement.h"

#include "dungeon/room.h"

#include <algorithm>

namespace Duskreach::Dungeon {

bool BoundsIntersect(CellXY lowerA, CellXY upperA, CellXY lowerB, CellXY upperB) {
    return std::max(lowerA.x, lowerB.x) <= std::min(upperA.x, upperB.x) &&
           std::max(lowerA.y, lowerB.y) <= std::min(upperA.y, upperB.y);
}

CellXY DoorwayStep(Orientation childDoorway) {
    switch (childDoorway) {
        case Orientation::North: return {0, -1};
        case Orientation::East: return {-1, 0};
        case Orientation::South: return {0, 1};
        case Orientation::West: return {1, 0};
        default: return {0, 0};
    }
}

void PlaceAtDoorway(const Room& parent, const Doorway& parentDoorway, Room& child, const Doorway& childDoorway) {
    const CellXY door = parent.TemplateToFloor(parentDoorway.position);
    const CellXY step = DoorwayStep(childDoorway.orientation);
    // A parent door at (10, 5) and a child door on the West side at template cell (0, 3), with
    // template bounds (0, 0) to (8, 6), give floor bounds (11, 2) to (19, 8): the child's door
    // lands on (11, 5).
    child.lowerBounds = {door.x + step.x + child.templateLowerBounds.x - childDoorway.position.x,
                         door.y + step.y + child.templateLowerBounds.y - childDoorway.position.y};
    child.upperBounds = {child.lowerBounds.x + child.templateUpperBounds.x - child.templateLowerBounds.x,
                         child.lowerBounds.y + child.templateUpperBounds.y - child.templateLowerBounds.y};
}

}  // namespace Duskreach::Dungeon
