/*
 * Links a marker and its room both ways: up from the marker to the placed room's record, and down
 * from a record to the marker, with null where no placed room exists.
 */
#include "dungeon/architect_spawner.h"

#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/object.h"

namespace Duskreach::Dungeon {

Room* ArchitectSpawner::GetRoom() const {
    const InstantiatedRoom* placed = object().GetComponentInParent<InstantiatedRoom>();
    return placed ? placed->room.get() : nullptr;
}

Engine::Vec3 ArchitectSpawner::position() const { return object().position(); }

ArchitectSpawner* FindArchitectSpawner(const Room& room) {
    InstantiatedRoom* placed = room.instantiatedRoom.get();
    return placed ? placed->object().GetComponentInChildren<ArchitectSpawner>(true) : nullptr;
}

}  // namespace Duskreach::Dungeon
