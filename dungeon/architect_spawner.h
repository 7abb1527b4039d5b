#pragma once
// Where the architect stands in a room: a marker under the placed room. Rooms that offer rewards
// (the entrance, chest rooms and the boss room) get one on open floor when they are placed.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::Dungeon {

class Room;
class InstantiatedRoom;

class ArchitectSpawner : public Engine::Component {
public:
    // The room record of the placed room the marker lies in; none outside one.
    Room* GetRoom() const;
    Engine::Vec3 position() const;
};

// The marker of a placed room, none when it has none.
ArchitectSpawner* FindArchitectSpawner(const Room& room);

}  // namespace Duskreach::Dungeon
