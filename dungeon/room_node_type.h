#pragma once
// What a node of a floor's room graph is.
namespace Duskreach::Dungeon {

struct RoomNodeType {
    bool isBossRoom = false;
    bool isEntrance = false;
    bool isCorridorEW = false;
    bool isCorridorNS = false;
};

}  // namespace Duskreach::Dungeon
