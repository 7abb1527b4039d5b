#pragma once
// The designer definition of one tower floor: its rooms, each with its node type, its cell bounds
// and its enemy spawn cells. Floors are compared by identity only.
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "engine/save/json.h"

#include <string>
#include <vector>

namespace Duskreach::Dungeon {

struct RoomTemplate {
    std::string id;
    RoomNodeType roomNodeType;
    CellXY lowerBounds;
    CellXY upperBounds;
    std::vector<CellXY> spawnPositionArray;
};

class DungeonLevelSO {
public:
    std::string levelName;
    std::vector<RoomTemplate> rooms;
};

DUSKREACH_RECORD(CellXY, x, y)
DUSKREACH_RECORD(RoomNodeType, isBossRoom, isEntrance, isCorridorEW, isCorridorNS)
DUSKREACH_RECORD(RoomTemplate, id, roomNodeType, lowerBounds, upperBounds, spawnPositionArray)
DUSKREACH_RECORD(DungeonLevelSO, levelName, rooms)

}  // namespace Duskreach::Dungeon
