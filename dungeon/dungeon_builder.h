#pragma once
// Builds every floor of a run: picks one of the floor's room node graphs, lays its nodes out with
// random templates of the floor's biome, doorway to doorway and without overlap, retrying with
// fresh choices, then loads and places each room's scene object under the builder. It holds the
// rooms of the current floor until the next floor replaces them.
#include "dungeon/floor_layout.h"
#include "dungeon/room.h"
#include "dungeon/room_template_so.h"
#include "engine/assets/assets.h"
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "foundation/shared/biome.h"
#include "foundation/shared/singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

class DungeonLevelSO;

class DungeonBuilder : public Foundation::Singleton<DungeonBuilder> {
public:
    static constexpr int kMaxGraphAttempts = 10;
    static constexpr int kMaxPlacementAttempts = 1000;

    // Designer template library; every "RoomTemplateSO" asset by biome label when left empty.
    RoomTemplateByBiomeList roomTemplateListByBiome;
    // Every room of the current floor by id, in insertion order.
    Engine::OrderedMap<std::string, Room*> dungeonBuilderRoomDictionary;
    std::map<std::string, const RoomTemplateSO*> roomTemplateDictionary;
    std::map<Biome, std::vector<std::shared_ptr<const RoomTemplateSO>>> roomTemplatesByBiomeDictionary;
    // Set by the run controller before each build.
    Biome levelBiome = Biome::Castle;
    std::vector<std::shared_ptr<const RoomTemplateSO>> roomTemplateList;
    std::map<std::string, Engine::AssetHandle> asyncOperationHandles;
    std::shared_ptr<const RoomNodeTypeListSO> roomNodeTypeList;
    bool dungeonBuildSuccessful = false;
    // Placement attempts made per frame; one in play, more for headless runs.
    int placementAttemptsPerFrame = 1;

    // A routine: builds the floor and calls onComplete with the result.
    Engine::Routine GenerateDungeon(const DungeonLevelSO* currentDungeonLevel, std::function<void(bool)> onComplete);
    Room* GetEntranceRoom() const;
    Room* GetRoomByRoomID(const std::string& roomID) const;
    const RoomTemplateSO* GetRoomTemplate(const std::string& roomTemplateID) const;
    void SetBiome(Biome biome) { levelBiome = biome; }
    // Placement attempts of the last build that failed.
    int failedPlacementAttempts() const { return failedAttempts_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void JoinLibrary();
    void ClearFloor();
    void AdoptLayout();
    void ReleaseRoomAssets();
    Engine::Routine PlaceRooms();
    bool PlaceRoom(Room& room, const Engine::Asset& asset);
    void HandleGameEvent(std::string_view name);

    FloorLayout layout_;
    std::vector<std::unique_ptr<Room>> rooms_;
    int failedAttempts_ = 0;
};

}  // namespace Duskreach::Dungeon
