#pragma once
// The run-scene tests' way into a fight: the floor's first fighting room and the player stood in
// its middle, where the room's entry trigger starts the fight.
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "engine/core/object.h"
#include "player/character.h"

namespace Duskreach::Testing {

// Not the entrance, not the boss room, and with cells for enemies to spawn on; none when the
// floor has no such room.
inline Dungeon::Room* FirstFightRoom() {
    for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
        if (!room->roomNodeType->isEntrance && !room->roomNodeType->isBossRoom && !room->spawnPositionArray.empty())
            return room;
    return nullptr;
}

inline void StandInRoom(Player::Character& character, const Dungeon::Room& room) {
    character.object().SetPosition({(room.lowerBounds.x + room.upperBounds.x) / 2.f + 0.5f,
                                    (room.lowerBounds.y + room.upperBounds.y) / 2.f + 0.5f, 0.f});
}

}  // namespace Duskreach::Testing
