#include "dungeon/dungeon_builder.h"

#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room_look.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/run_controller.h"

namespace Duskreach::Dungeon {

Engine::Routine DungeonBuilder::GenerateDungeon(const DungeonLevelSO* level, std::function<void(bool)> onComplete) {
    // Placing a floor takes a frame, as it would with real room art.
    co_await Engine::NextFrame();
    const bool built = level && Build(*level);
    if (!level) Engine::Log::Error("DungeonBuilder: no floor definition to build.");
    if (onComplete) onComplete(built);
}

Room* DungeonBuilder::GetEntranceRoom() const {
    for (const auto& [id, room] : dungeonBuilderRoomDictionary)
        if (room->roomNodeType && room->roomNodeType->isEntrance) return room;
    return nullptr;
}

void DungeonBuilder::ClearFloor() {
    for (Engine::ObjectHandle& placed : placed_)
        if (placed) object().world().Destroy(*placed);
    placed_.clear();
    // Handles to the old rooms (the run controller's, the spawner's) test as none from here.
    dungeonBuilderRoomDictionary.clear();
    rooms_.clear();
    nodeTypes_.clear();
}

bool DungeonBuilder::Build(const DungeonLevelSO& level) {
    ClearFloor();
    int entrances = 0;
    for (const RoomTemplate& t : level.rooms) {
        if (t.roomNodeType.isEntrance) ++entrances;
        if (dungeonBuilderRoomDictionary.contains(t.id)) {
            Engine::Log::Error("DungeonBuilder: room id '{}' appears twice in {}.", t.id, level.levelName);
            continue;
        }
        auto nodeType = std::make_unique<RoomNodeType>(t.roomNodeType);
        auto room = std::make_unique<Room>();
        room->id = t.id;
        room->roomNodeType = nodeType.get();
        room->lowerBounds = t.lowerBounds;
        room->upperBounds = t.upperBounds;
        room->spawnPositionArray = t.spawnPositionArray;

        // The boss room is kept inactive until the boss stage opens it.
        Engine::Object& node = object().world().CreateObject(t.id, &object(), !t.roomNodeType.isBossRoom);
        auto& placed = node.AddComponent<InstantiatedRoom>();
        placed.room = room.get();
        room->instantiatedRoom = placed;
        BuildRoomLook(placed, *room);
        placed_.emplace_back(node);

        dungeonBuilderRoomDictionary[t.id] = room.get();
        if (Foundation::RunController* run = Foundation::RunController::Current()) run->SetCurrentRoom(room.get());
        rooms_.push_back(std::move(room));
        nodeTypes_.push_back(std::move(nodeType));
    }
    return entrances == 1;
}

}  // namespace Duskreach::Dungeon
