/*
 * Switches placed rooms on and off by comparing their bounds with two camera views. The end of a
 * floor's build starts a timed loop that calls RefreshRooms; advancing the floor or disabling the
 * component kills it. Enabling alone starts no loop, it only subscribes to the events.
 */
#include "dungeon/activate_rooms.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/camera.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/dungeon_map.h"

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

bool ActivateRooms::IsInCameraViewPort(const Room& room, CellXY lower, CellXY upper) {
    // Two boxes overlap when each starts no later than the other ends, on both axes. In x, a room
    // from 10 to 20 is in a view from 20 to 35, since 10 <= 35 and 20 >= 20; a room ending at 19
    // is out.
    return room.lowerBounds.x <= upper.x && room.lowerBounds.y <= upper.y && room.upperBounds.x >= lower.x &&
           room.upperBounds.y >= lower.y;
}

void ActivateRooms::OnStart() {
    if (!cameraMain) cameraMain = Engine::Camera::main();
}

void ActivateRooms::OnEnable() {
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe([this] {
        // Killing the former loop first keeps a second build from leaving two running.
        enableRoomsCoroutine_.Kill();
        enableRoomsCoroutine_ = Engine::Routines::Start(*this, EnableRooms(this), {.killOnDisable = true});
    }));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) { enableRoomsCoroutine_.Kill(); }));
}

void ActivateRooms::OnDisable() { enableRoomsCoroutine_.Kill(); }

Engine::Routine ActivateRooms::EnableRooms(Engine::Handle<ActivateRooms> self) {
    while (self) {
        co_await Engine::WaitSeconds(kRefreshSeconds);
        // The component may be destroyed during the wait, so the handle is tested again before
        // use.
        if (self) self->RefreshRooms();
    }
}

void ActivateRooms::RefreshRooms() {
    // The open map shows the whole floor.
    if (const Cameras::DungeonMap* map = Cameras::DungeonMap::Instance(); map && map->MapOpened()) return;
    // Looked up again here, as there may have been no main camera yet at start.
    if (!cameraMain) cameraMain = Engine::Camera::main();
    const Engine::Camera* minimap = minimapCamera.get();
    const Engine::Camera* main = cameraMain.get();
    // Without the minimap's view there is no telling which rooms are near: all stay as they are.
    const DungeonBuilder* builder = DungeonBuilder::Instance();
    if (!minimap || !builder) return;
    CellXY minimapLower, minimapUpper, mainLower, mainUpper;
    Foundation::Utils::CameraWorldPositionBounds(minimapLower, minimapUpper, *minimap);
    if (main) Foundation::Utils::CameraWorldPositionBounds(mainLower, mainUpper, *main);
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
        InstantiatedRoom* placed = room ? room->instantiatedRoom.get() : nullptr;
        if (!placed) continue;
        if (IsInCameraViewPort(*room, minimapLower, minimapUpper)) {
            placed->object().SetActive(true);
            // The main bounds are filled only when there is a main camera, so main is tested
            // before they are read; without one the room stays active with its scenery off.
            placed->SetActiveEnvironmentGameObjects(main && IsInCameraViewPort(*room, mainLower, mainUpper));
        } else {
            placed->object().SetActive(false);
        }
    }
}

}  // namespace Duskreach::Dungeon
