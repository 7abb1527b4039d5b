/*
 * Runs the lighting of one room as a chain of coroutines. Each room change starts LightWhenBuilt,
 * which waits until the floor is built, drops out unless the change concerns its own unlit room,
 * and then awaits the room fade and the scenery fade before it starts the doors. The handles are
 * fetched again after each wait, because the room can be gone by then. Both fades put on a
 * temporary material and leave the final look to a guard object's destructor.
 */
#include "dungeon/room_lightning_control.h"

#include "dungeon/door.h"
#include "dungeon/door_lighting_control.h"
#include "dungeon/environment.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "dungeon/room_materials.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

namespace {
// The lit look goes on when the fade ends, also when it is stopped early.
struct LitAtEnd {
    // A handle, not a pointer: the destructor may run after the room has been destroyed, and the
    // handle then tests as none.
    Engine::Handle<InstantiatedRoom> room;
    ~LitAtEnd() {
        if (room) room->SetRoomMaterial(RoomMaterials::Lit());
    }
};

// The scenery's own look goes on when its fade ends, also when it is stopped early.
struct SceneryLitAtEnd {
    std::vector<Engine::Handle<Environment>> scenery;
    ~SceneryLitAtEnd() {
        for (auto& piece : scenery)
            if (piece)
                if (Engine::SpriteRenderer* sprite = piece->spriteRenderer.get())
                    sprite->SetSharedMaterial(piece->hasLighting ? RoomMaterials::Glow() : RoomMaterials::Lit());
    }
};
// Moves a variable-lit material's slider from dark to lit at the fade speed.
Engine::Routine Slide(std::shared_ptr<Engine::Material> material) {
    // The material is passed by value, so the coroutine frame keeps it alive across the waits.
    float slider = 0.f;
    // The last value set can fall short of 1: with frames of 0.3 seconds the slider goes 0, 0.6,
    // and 1.2 ends the loop. The callers' guards then put on the final look.
    while (slider <= 1.f) {
        RoomMaterials::SetSlider(*material, slider);
        co_await Engine::NextFrame();
        slider += RoomLightningControl::kFadeSpeed * Engine::Routines::DeltaTime();
    }
}
}  // namespace

void RoomLightningControl::OnCreate() {
    // A handle that is already set is kept; otherwise the room on the same object is taken.
    if (!instantiatedRoom) instantiatedRoom = object().GetComponent<InstantiatedRoom>();
}

void RoomLightningControl::OnEnable() {
    // Lowering the flag makes room changes announced while the next floor is being built wait in
    // LightWhenBuilt.
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) { dungeonBuilt_ = false; }));
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe([this] { dungeonBuilt_ = true; }));
    Keep(GameStaticEvents::OnRoomChanged.Subscribe(
        [this](Engine::Handle<Room> room) { Engine::Routines::Start(*this, LightWhenBuilt(room)); }));
}

Engine::Routine RoomLightningControl::LightWhenBuilt(Engine::Handle<Room> changed) {
    co_await Engine::WaitUntil([this] { return dungeonBuilt_; });
    InstantiatedRoom* placed = instantiatedRoom.get();
    Room* own = placed ? placed->room.get() : nullptr;
    // Tested after the wait, so the rooms are compared as they stand on the finished floor. A
    // changed room that no longer exists gives null, which never equals own here.
    if (!own || changed.get() != own || own->isLit) co_return;
    co_await FadeInRoom();
    if (InstantiatedRoom* room = instantiatedRoom.get()) {
        room->SetActiveEnvironmentGameObjects(true);
    }
    co_await FadeInScenery();
    if (InstantiatedRoom* room = instantiatedRoom.get()) {
        for (Door* door : room->Doors())
            for (DoorLightingControl* light : door->object().GetComponentsInChildren<DoorLightingControl>(true))
                light->FadeInDoor(door);
    }
    // Set after both fades have ended; from then on the check at the top ends the routine for
    // later visits.
    if (InstantiatedRoom* lit = instantiatedRoom.get())
        if (Room* room = lit->room.get()) room->isLit = true;
}

Engine::Routine RoomLightningControl::FadeInRoom() {
    // Lives in the coroutine frame from before the first change of material, so its destructor
    // runs on a normal end and when the frame is destroyed midway.
    LitAtEnd end{instantiatedRoom};
    auto material = RoomMaterials::NewVariableLit();
    if (InstantiatedRoom* room = instantiatedRoom.get()) room->SetRoomMaterial(material);
    co_await Slide(material);
}

}  // namespace Duskreach::Dungeon

namespace Duskreach::Dungeon {

Engine::Routine RoomLightningControl::FadeInScenery() {
    SceneryLitAtEnd end;
    // One material is shared by all pieces, so a single Slide fades them in step.
    auto material = RoomMaterials::NewVariableLit();
    if (InstantiatedRoom* room = instantiatedRoom.get())
        for (Environment* piece : room->object().GetComponentsInChildren<Environment>(true)) {
            end.scenery.emplace_back(piece);
            if (Engine::SpriteRenderer* sprite = piece->spriteRenderer.get()) sprite->SetSharedMaterial(material);
        }
    // Without scenery there is nothing to fade, and returning here spares the doors a wait of half
    // a second.
    if (end.scenery.empty()) co_return;
    co_await Slide(material);
}

}  // namespace Duskreach::Dungeon
