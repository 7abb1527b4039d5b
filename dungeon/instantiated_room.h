#pragma once
// A placed room's scene object.
#include "foundation/grid.h"
#include "engine/core/component.h"

#include <vector>

namespace Duskreach::Dungeon {

class Room;

class InstantiatedRoom : public Engine::Component {
public:
    Engine::Handle<Room> room;
    Grid grid;
    // Cells of the room's preferred enemy path, built when the room is placed.
    std::vector<Cell> preferredPathList;

    bool doorsUnlocked() const { return doorsUnlocked_; }
    // Unlocks the doors after delay seconds of game time (at once for 0 or less).
    void UnlockDoors(float delay);

private:
    bool doorsUnlocked_ = false;
};

}  // namespace Duskreach::Dungeon
