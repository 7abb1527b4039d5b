/*
 * Turns a floor definition into rooms standing in the world. GenerateDungeon gathers the biome's
 * templates, tries layouts until one fits or the attempts run out, and then has PlaceRooms load
 * the room assets and give the rooms their scene objects. rooms_ owns the rooms while the
 * dictionary holds plain pointers to them, so both are filled and emptied together. The biome must
 * be set before the build starts, since the template list is gathered once at its beginning.
 */
#include "dungeon/dungeon_builder.h"

#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room_lightning_control.h"
#include "dungeon/room_materials.h"
#include "dungeon/room_prefab.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <exception>

namespace Duskreach::Dungeon {

void DungeonBuilder::OnCreate() {
    Foundation::Singleton<DungeonBuilder>::OnCreate();
    roomNodeTypeList = RoomNodeTypeListSO::Shared();
    if (roomTemplateListByBiome.roomTemplatesByBiome.empty()) roomTemplateListByBiome = RoomTemplateByBiomeList::FromAssets();
}

void DungeonBuilder::OnEnable() {
    // One slider property for the dimmed look and for every fade of it.
    RoomMaterials::SetSlider(*RoomMaterials::Dimmed(), 0.f);
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &DungeonBuilder::HandleGameEvent));
}

void DungeonBuilder::OnDisable() { RoomMaterials::SetSlider(*RoomMaterials::Dimmed(), 1.f); }

void DungeonBuilder::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::runEnded) ReleaseRoomAssets();
}

Room* DungeonBuilder::GetEntranceRoom() const {
    for (const auto& [id, room] : dungeonBuilderRoomDictionary)
        if (room->roomNodeType && room->roomNodeType->isEntrance) return room;
    return nullptr;
}

Room* DungeonBuilder::GetRoomByRoomID(const std::string& roomID) const { return dungeonBuilderRoomDictionary.Get(roomID, nullptr); }

const RoomTemplateSO* DungeonBuilder::GetRoomTemplate(const std::string& roomTemplateID) const {
    const auto it = roomTemplateDictionary.find(roomTemplateID);
    return it != roomTemplateDictionary.end() ? it->second : nullptr;
}

// Library entries for the same biome are merged into one list. A biome without templates leaves
// the list empty and is logged. roomTemplateDictionary holds plain pointers kept alive by
// roomTemplateList, so the two are rebuilt together, and of two templates with one guid the first
// is kept.
void DungeonBuilder::JoinLibrary() {
    roomTemplatesByBiomeDictionary.clear();
    for (const RoomTemplateByBiome& entry : roomTemplateListByBiome.roomTemplatesByBiome) {
        auto& list = roomTemplatesByBiomeDictionary[entry.templateBiome];
        list.insert(list.end(), entry.biomeRoomTemplateList.begin(), entry.biomeRoomTemplateList.end());
    }
    const auto it = roomTemplatesByBiomeDictionary.find(levelBiome);
    roomTemplateList = it != roomTemplatesByBiomeDictionary.end() ? it->second : decltype(roomTemplateList){};
    if (roomTemplateList.empty()) Engine::Log::Error("DungeonBuilder: no room templates for {}.", BiomeName(levelBiome));
    roomTemplateDictionary.clear();
    for (const auto& t : roomTemplateList) roomTemplateDictionary.try_emplace(t->guid, t.get());
    layout_.SetTemplates(roomTemplateList, roomNodeTypeList.get());
}

void DungeonBuilder::ClearFloor() {
    // The scene objects are reached through the rooms, so they are destroyed before the rooms are
    // let go.
    for (const auto& [id, room] : dungeonBuilderRoomDictionary)
        if (InstantiatedRoom* placed = room->instantiatedRoom.get()) object().world().Destroy(placed->object());
    // Handles to the old rooms (the run controller's, the spawner's) test as none from here.
    dungeonBuilderRoomDictionary.clear();
    rooms_.clear();
}

// Runs after failed attempts too; their rooms go at the next ClearFloor. Moving the owning
// pointers leaves the rooms at the same addresses, so the dictionary can point at them.
void DungeonBuilder::AdoptLayout() {
    rooms_ = std::move(layout_.owned());
    layout_.Clear();
    for (const auto& room : rooms_)
        if (room->isPositioned || room->roomNodeType) dungeonBuilderRoomDictionary[room->id] = room.get();
    if (Room* entrance = GetEntranceRoom())
        if (Foundation::RunController* run = Foundation::RunController::Current()) run->SetCurrentRoom(entrance);
}

// level is read again after a wait, so it must outlive the build. Up to 10 graph picks with 1000
// layouts each give at most 10,000 attempts.
Engine::Routine DungeonBuilder::GenerateDungeon(const DungeonLevelSO* level, std::function<void(bool)> onComplete) {
    JoinLibrary();
    dungeonBuildSuccessful = false;
    failedAttempts_ = 0;
    const Foundation::RunController* run = Foundation::RunController::Current();
    const int floorNumber = run ? run->GetCurrentFloor() : 1;
    if (!level) Engine::Log::Error("DungeonBuilder: no floor definition to build.");
    int graphAttempts = 0;
    while (level && !dungeonBuildSuccessful && graphAttempts < kMaxGraphAttempts) {
        // Counted before the checks, so an empty graph list still ends the loop.
        ++graphAttempts;
        if (level->roomNodeGraphList.empty()) {
            Engine::Log::Error("No room node graph in the list");
            continue;
        }
        const RoomNodeGraphSO* graph = Foundation::Utils::GetRandomElement(level->roomNodeGraphList).get();
        for (int attempt = 0; attempt < kMaxPlacementAttempts && !dungeonBuildSuccessful; ++attempt) {
            ClearFloor();
            dungeonBuildSuccessful = graph && layout_.TryPlace(*graph, floorNumber);
            if (!dungeonBuildSuccessful) ++failedAttempts_;
            AdoptLayout();
            // With 4 attempts per frame the wait comes after failures 4, 8, 12 and so on; max
            // keeps a setting of 0 from dividing by zero. A success goes on without waiting.
            if (!dungeonBuildSuccessful && (attempt + 1) % std::max(1, placementAttemptsPerFrame) == 0)
                co_await Engine::NextFrame();
        }
    }
    // The result speaks for the layout alone: a room whose asset fails to load is logged and does
    // not change it. onComplete runs after the loads have been answered.
    if (dungeonBuildSuccessful) co_await PlaceRooms();
    if (onComplete) onComplete(dungeonBuildSuccessful);
}

void DungeonBuilder::ReleaseRoomAssets() {
    for (auto& [address, handle] : asyncOperationHandles)
        if (handle.valid()) handle.Release();
    asyncOperationHandles.clear();
}

bool DungeonBuilder::PlaceRoom(Room& room, const Engine::Asset& asset) {
    try {
        auto prefab = asset.As<RoomPrefab>();
        if (!prefab) throw std::runtime_error("the room asset has no drawn room");
        // The template's lower corner lands on the room's: a room at (10, 12) from a template
        // starting at (2, 3) puts the node at (8, 9), and template cell (2, 3) falls on (10, 12).
        const Engine::Vec3 at{static_cast<float>(room.lowerBounds.x - room.templateLowerBounds.x),
                              static_cast<float>(room.lowerBounds.y - room.templateLowerBounds.y), 0.f};
        Engine::Object& node = object().world().CreateObject(room.id, &object());
        node.SetPosition(at);
        auto& placed = node.AddComponent<InstantiatedRoom>();
        placed.room = &room;
        placed.Initialise(*prefab);
        node.AddComponent<RoomLightningControl>().instantiatedRoom = &placed;
        room.instantiatedRoom = &placed;
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to instantiate room: {} {}", room.roomAddress, e.what());
        return false;
    }
}

Engine::Routine DungeonBuilder::PlaceRooms() {
    ReleaseRoomAssets();
    // Shared with the load callbacks, which may outlive a stopped routine.
    auto pending = std::make_shared<int>(0);
    Engine::Handle<DungeonBuilder> self(this);
    for (const auto& [id, roomPtr] : dungeonBuilderRoomDictionary) {
        Engine::Handle<Room> room(roomPtr);
        const std::string address = roomPtr->roomAddress;
        // Counted before the load is asked for, so the total is right even if the callback runs at
        // once.
        ++*pending;
        auto place = [self, room, address, pending](const Engine::AssetHandle& handle) {
            // Comes before the early returns: a failed load or a vanished room must count as
            // answered, or the loop at the end would wait forever.
            --*pending;
            if (!self || !room) return;
            if (!handle.succeeded() || !handle.result()) {
                Engine::Log::Error("Failed to load room prefab: {}", address);
                return;
            }
            self->PlaceRoom(*room, *handle.result());
        };
        if (auto known = asyncOperationHandles.find(address); known != asyncOperationHandles.end()) {
            // Rooms sharing one asset load it once.
            Engine::AssetHandle handle = known->second;
            if (handle.isDone()) {
                place(handle);
            } else {
                // The handle and the callback are passed as parameters because a coroutine keeps
                // those in its frame; captures would die with the temporary lambda while the
                // routine still waits.
                Engine::Routines::Start(*this, [](Engine::AssetHandle h, decltype(place) then) -> Engine::Routine {
                    while (!h.isDone()) co_await Engine::NextFrame();
                    then(h);
                }(handle, place));
            }
            continue;
        }
        asyncOperationHandles[address] = Engine::Assets::LoadAsync(address, place);
    }
    while (*pending > 0) co_await Engine::NextFrame();
}

}  // namespace Duskreach::Dungeon
