#pragma once
// The shortcuts of Utils that need the rooms: positions on a room's grid. Everything of
// Abilities::Utils is here too.
#include "abilities/utils.h"

#include <optional>

namespace Duskreach::Dungeon {

class Room;

class Utils : public Abilities::Utils {
public:
    Utils() = delete;

    // A random preferred-path cell of the room within range, as a world position; else the centre.
    static Engine::Vec3 GetSuitableRoomWorldPosition(const Room& room, Engine::Vec3 centerPosition, float range);
    // The spawn cell of the run's current room nearest to the player (the first of equals), as a
    // world position; none when the room has no placed grid or no spawn cells.
    static std::optional<Engine::Vec3> GetSpawnPositionNearestToPlayer(Engine::Vec3 playerPosition);
};

}  // namespace Duskreach::Dungeon
