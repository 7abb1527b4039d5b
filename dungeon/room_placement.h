#pragma once
// Where a new room goes when it is joined to a parent doorway, and when two rooms overlap.
// Bounds are inclusive, so rooms that share one cell overlap.
#include "dungeon/doorway.h"

namespace Duskreach::Dungeon {

class Room;

bool BoundsIntersect(CellXY lowerA, CellXY upperA, CellXY lowerB, CellXY upperB);

// The step from the parent doorway's cell to the cell of the new room's doorway, by the new
// doorway's side: North (0, −1), East (−1, 0), South (0, +1), West (+1, 0).
CellXY DoorwayStep(Orientation childDoorway);

// Sets child's bounds so that its doorway lies on the cell next to the parent's doorway,
// outside the parent.
void PlaceAtDoorway(const Room& parent, const Doorway& parentDoorway, Room& child, const Doorway& childDoorway);

}  // namespace Duskreach::Dungeon
