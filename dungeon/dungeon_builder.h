#pragma once
// Builds the current floor from its designer definition: one run-time Room per room template,
// each placed as a scene object under the builder. A floor needs exactly one entrance.
#include "foundation/biome.h"
#include "dungeon/room.h"
#include "engine/save/json.h"
#include "engine/flow/routine.h"
#include "foundation/singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class DungeonLevelSO;

class DungeonBuilder : public Foundation::Singleton<DungeonBuilder> {
public:
    // Set by the run controller before each build.
    Biome levelBiome = Biome::Castle;
    // Every room of the current floor by id, in the floor's order.
    Engine::OrderedMap<std::string, Room*> dungeonBuilderRoomDictionary;

    // Removes the old floor, builds the new one and reports whether it succeeded.
    Engine::Routine GenerateDungeon(const DungeonLevelSO* level, std::function<void(bool)> onComplete);
    Room* GetEntranceRoom() const;

private:
    bool Build(const DungeonLevelSO& level);
    void ClearFloor();

    std::vector<std::unique_ptr<Room>> rooms_;
    std::vector<std::unique_ptr<RoomNodeType>> nodeTypes_;
    std::vector<Engine::ObjectHandle> placed_;
};

}  // namespace Duskreach::Dungeon
