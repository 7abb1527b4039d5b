#pragma once
// One kind of room node. Kinds are designer data and compared by identity.
#include <cstdint>
#include <string>

namespace Duskreach::Dungeon {

struct RoomNodeTypeSO {
    std::string roomNodeTypeName{};
    bool displayInNodeGraphEditor = true;
    // A corridor node takes the north-south or east-west corridor kind by its parent doorway.
    bool isCorridor = false;
    bool isCorridorNS = false;
    bool isCorridorEW = false;
    bool isEntrance = false;
    bool isBossRoom = false;
    bool isChestRoom = false;
    bool isNone = false;
    // Scales the number of enemies in rooms of this kind.
    std::int32_t roomTypeFactor = 0;

    bool IsPlacedCorridor() const { return isCorridorNS || isCorridorEW; }
};

using RoomNodeType = RoomNodeTypeSO;

}  // namespace Duskreach::Dungeon
