#pragma once
// The run-time record of a placed room of the current floor.
#include "dungeon/room_node_type.h"
#include "foundation/grid.h"

#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class InstantiatedRoom;

class Room {
public:
    std::string id;
    const RoomNodeType* roomNodeType = nullptr;
    CellXY lowerBounds;
    CellXY upperBounds;
    InstantiatedRoom* instantiatedRoom = nullptr;  // none until the room is placed
    bool isClearedOfEnemies = false;
    // Where enemies may appear; may be empty.
    std::vector<CellXY> spawnPositionArray;
};

}  // namespace Duskreach::Dungeon
