#pragma once
// The run-time record of a placed room of the current floor. Others hold it by
// Engine::Handle<Room>: the builder replaces every room with the floor, and handles to the old
// ones then test as none.
#include "dungeon/room_node_type.h"
#include "engine/core/handle.h"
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
    Engine::Handle<InstantiatedRoom> instantiatedRoom;  // none until the room is placed
    bool isClearedOfEnemies = false;
    // Where enemies may appear; may be empty.
    std::vector<CellXY> spawnPositionArray;

    Engine::LifetimeId lifetimeId() const { return lifetime_.id(); }

private:
    Engine::Lifetime lifetime_;
};

}  // namespace Duskreach::Dungeon
