/*
 * Runs the floor map from opening to travel and back to the play view. The toggle event opens or
 * closes it; opening swaps cameras, hides the play UI, takes the controls away and starts
 * MapRoutine, which handles panning and picks each frame. A pick, by tap or by travel button, goes
 * through MovePlayerToRoom to TravelRoutine, which moves the character and then closes the map.
 * ClosingRoutine undoes the opening behind a black screen. The flags mapOpened, teleporting and
 * closing_ decide what is accepted at each stage, and travel and closing share one routine handle,
 * so starting either ends the other.
 */
#include "player/dungeon_map.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_service.h"
#include "engine/render/world_text.h"
#include "engine/text/localization.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/player_controller.h"

namespace Duskreach::Cameras {

using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

Engine::InputService* Input() { return Engine::World::Current().FindService<Engine::InputService>(); }

void SetActive(const Engine::ObjectHandle& handle, bool active) {
    if (Engine::Object* o = handle.get()) o->SetActive(active);
}

}  // namespace

void DungeonMap::OnCreate() {
    Singleton::OnCreate();
    Keep(GameStaticEvents::OnDungeonMapToggled.Subscribe(this, &DungeonMap::OnDungeonMapToggledHandler));
}

void DungeonMap::OnStart() {
    if (!dungeonMapCamera) dungeonMapCamera = object().GetComponentInChildren<Engine::Camera>(true);
    if (!cameraMain) cameraMain = Engine::Camera::main();
}

void DungeonMap::OnDestroy() {
    mapRoutine_.Kill();
    closingRoutine_.Kill();
    Singleton::OnDestroy();
}

void DungeonMap::OnDungeonMapToggledHandler() {
    if (rooms.messageOn && rooms.messageOn()) return;
    if (mapOpened)
        ClearDungeonOverviewMap();
    else
        DisplayDungeonOverviewMap();
}

void DungeonMap::SetControls(bool enabled) {
    if (Player::Character* c = Foundation::Utils::Character())
        if (Player::PlayerController* controller = c->playerController.get()) controller->SetEnableCharacter(enabled);
}

void DungeonMap::DisplayDungeonOverviewMap() {
    // Opened again under the closing fade, the screen would stay black and the travel refused.
    if (closing_) return;
    mapRoutine_.Kill();
    closingRoutine_.Kill();
    mapOpened = true;
    if (Engine::Object* tip = teleportTip.get()) {
        if (auto* text = tip->GetComponentInChildren<Engine::WorldText>(true))
            text->SetText(Engine::Localization::GetString("UI_Strings", teleportTipKey));
        tip->SetActive(true);
    }
    GameStaticEvents::InvokeGameEvent(Settings::dungeonMapOpened);
    ShowUIElements(false);
    SetControls(false);
    if (Engine::Object* group = targetGroup.get())
        if (Player::Character* c = Foundation::Utils::Character()) group->SetPosition(c->object().position());
    if (Engine::Camera* main = cameraMain.get()) main->SetEnabled(false);
    if (Engine::Camera* map = dungeonMapCamera.get()) {
        map->object().SetActive(true);
        map->SetEnabled(true);
    }
    SetActive(dragZone, true);
    ActivateRoomsForDisplay();
    SetActive(minimapUI, false);
    mapRoutine_ = Engine::Routines::Start(*this, MapRoutine(this));
}

void DungeonMap::ClearDungeonOverviewMap() {
    mapOpened = false;
    ShowTravelButtons(false);
    mapRoutine_.Kill();
    closingRoutine_.Kill();
    // Raised here as well as in ClosingRoutine, so a reopening is refused even if the routine does
    // not run its first step at once.
    closing_ = true;
    closingRoutine_ = Engine::Routines::Start(*this, ClosingRoutine(this));
}

// Without a fade hook the time is simply waited out, so the steps after a fade keep their timing.
// Like the other routines it is static and takes a handle, because the map can be destroyed while
// a routine is suspended; self has to be tested again after a wait before it is used.
Engine::Routine DungeonMap::Fade(Engine::Handle<DungeonMap> self, float from, float to, float seconds) {
    if (!self) co_return;
    if (self->rooms.fade)
        co_await self->rooms.fade(from, to, seconds, self->fadeColor);
    else if (seconds > 0.f)
        co_await Engine::WaitSeconds(seconds);
}

Engine::Routine DungeonMap::ClosingRoutine(Engine::Handle<DungeonMap> self) {
    self->closing_ = true;
    SetActive(self->teleportTip, false);
    GameStaticEvents::InvokeGameEvent(Settings::dungeonMapClosed);
    // Zero seconds asks for black at once; after a travel the screen already is, from
    // TravelRoutine's fade. The cameras and UI are switched under that black after one second,
    // then a one-second fade brings the picture back, so a new opening is refused for about two
    // seconds.
    co_await Fade(self, 0.f, 1.f, 0.f);
    co_await Engine::WaitSeconds(1.f);
    if (!self) co_return;
    if (Engine::Camera* main = self->cameraMain.get()) main->SetEnabled(true);
    if (Engine::Camera* map = self->dungeonMapCamera.get()) map->SetEnabled(false);
    SetActive(self->dragZone, false);
    SetActive(self->minimapUI, true);
    self->ShowUIElements(true);
    self->SetControls(true);
    co_await Fade(self, 1.f, 0.f, 1.f);
    if (!self) co_return;
    // This is the only place that lowers teleporting, so a travel has to end in this routine;
    // otherwise later picks would be ignored.
    self->teleporting = false;
    self->closing_ = false;
}

Engine::Routine DungeonMap::MapRoutine(Engine::Handle<DungeonMap> self) {
    // Taps of the gesture that opened the map are not read.
    co_await Engine::WaitSeconds(kInputDelay);
    if (self && self->mapOpened) self->ShowTravelButtons(true);
    while (self && self->mapOpened) {
        self->PlaceTravelButtons();
        self->HandleTouchInput();
        self->HandleCameraMovementDragPan();
        if (Engine::InputService* input = Input(); input && input->GetMouseButtonDown(0)) self->GetRoomClicked();
        co_await Engine::NextFrame();
    }
}

void DungeonMap::ShowTravelButtons(bool shown) {
    // Buttons and targets are dropped together and rebuilt from nothing, because entry i of one
    // list belongs to entry i of the other. The hook is asked only at this moment, so the list of
    // targets does not change while the map stays open.
    for (const auto& button : targetButtons_)
        if (Engine::Object* b = button.get()) b->world().Destroy(*b);
    targetButtons_.clear();
    targets_.clear();
    Engine::Object* canvas = travelButtons.get();
    if (!canvas) return;
    canvas->SetActive(shown);
    if (!shown || !rooms.travelTargets) return;
    targets_ = rooms.travelTargets();
    Engine::Handle<DungeonMap> self(this);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Engine::Button& button = Engine::CreateButton(*canvas, "Travel" + std::to_string(i),
                                                      Engine::RectTransform::At({0.f, 0.f}, {}, {84.f, 84.f}), "",
                                                      Engine::WidgetStyle{.background = {0.95f, 0.75f, 0.3f, 0.45f}});
        // The click carries only an index and a handle, both checked again when it fires: the map
        // may be gone, the list emptied, or the room destroyed since the button was made.
        // teleporting is raised before the travel starts, so a press that also reaches
        // GetRoomClicked cannot start a second one.
        button.onClick.AddListener([self, i] {
            DungeonMap* map = self.get();
            if (!map || map->teleporting || i >= map->targets_.size() || !map->targets_[i].room) return;
            map->teleporting = true;
            map->MovePlayerToRoom(map->targets_[i].position, map->targets_[i].room);
        });
        targetButtons_.push_back(&button.object());
    }
    PlaceTravelButtons();
}

void DungeonMap::PlaceTravelButtons() {
    const Engine::Camera* map = dungeonMapCamera.get();
    const Engine::Object* canvasObject = travelButtons.get();
    const Engine::Canvas* canvas = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
    if (!map || !canvas) return;
    // The floor of 0.01 keeps the division below away from zero. At a scale of 2, a room seen at
    // pixel (960, 540) gets its button at (480, 270).
    const float scale = std::max(0.01f, canvas->scaleFactor());
    for (std::size_t i = 0; i < targetButtons_.size() && i < targets_.size(); ++i) {
        Engine::Object* button = targetButtons_[i].get();
        auto* rect = button ? button->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) continue;
        // Screen pixels from the lower left, in canvas units from the lower-left anchor.
        const Engine::Vec2 screen = map->WorldToScreenPoint({targets_[i].position.x, targets_[i].position.y});
        rect->SetAnchoredPosition({screen.x / scale, screen.y / scale});
    }
}

void DungeonMap::HandleTouchInput() {
    Engine::InputService* input = Input();
    if (!input || input->touchCount() < 1) return;
    const Engine::Touch touch = input->GetTouch(0);
    switch (touch.phase) {
        case Engine::TouchPhase::Ended: isDragging = false; break;
        case Engine::TouchPhase::Began: StartDragging(touch.position); break;
        // Needs a Began first: previousTouchPosition could otherwise be left from an earlier
        // gesture and the map would jump.
        case Engine::TouchPhase::Moved:
            if (isDragging) UpdateMapPosition(touch.position);
            break;
        default: break;
    }
}

void DungeonMap::MoveGroup(Engine::Vec2 by) {
    if (Engine::Object* group = targetGroup.get()) {
        const Engine::Vec3 p = group->position();
        group->SetPosition({p.x + by.x, p.y + by.y, p.z});
    }
}

void DungeonMap::StartDragging(Engine::Vec2 touchPosition) {
    isDragging = true;
    previousTouchPosition = touchPosition;
}

void DungeonMap::UpdateMapPosition(Engine::Vec2 current) {
    const float step = Engine::Routines::DeltaTime() * cameraMoveSpeed;
    // The camera goes against the finger, so the map appears to follow it. With cameraMoveSpeed 3
    // and a frame of 1/60 s, step is 0.05, and a finger moved 10 pixels right shifts the camera
    // 0.5 units left.
    MoveGroup({-(current.x - previousTouchPosition.x) * step, -(current.y - previousTouchPosition.y) * step});
    previousTouchPosition = current;
}

void DungeonMap::DragCamera(Engine::Vec2 input) {
    const float step = cameraMoveSpeed * Engine::Routines::DeltaTime();
    MoveGroup({-lastInput.x * step, -lastInput.y * step});
    lastInput = {input.x, input.y, 0.f};
}

void DungeonMap::HandleCameraMovementDragPan() {
    Engine::InputService* input = Input();
    if (!input) return;
    const Engine::Vec2 mouse = input->mousePosition();
    // The frame of the press only stores the anchor and does not pan, so the first step is
    // measured from the press and not from where the last drag ended.
    if (input->GetMouseButtonDown(1)) {
        isDragging = true;
        lastMousePosition = mouse;
    } else if (input->GetMouseButtonUp(1)) {
        isDragging = false;
    } else if (input->GetMouseButton(1)) {
        const float step = cameraDragSpeed * cameraMoveSpeed * Engine::Routines::DeltaTime();
        MoveGroup({(lastMousePosition.x - mouse.x) * step, (lastMousePosition.y - mouse.y) * step});
        lastMousePosition = mouse;
    }
}

void DungeonMap::ShowUIElements(bool isActive) {
    for (const auto& element : uiElements) SetActive(element, isActive);
}

void DungeonMap::ActivateRoomsForDisplay() {
    if (rooms.activateRoomsForDisplay) rooms.activateRoomsForDisplay();
}

void DungeonMap::GetRoomClicked() {
    if (teleporting) return;
    Engine::Camera* map = dungeonMapCamera.get();
    Engine::InputService* input = Input();
    if (!map || !input || !rooms.travelRoomOf) return;
    const Engine::Vec2 point = map->ScreenToWorldPoint(input->pointerPosition());
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    // The first collider that yields a travel room wins and the rest are ignored. The tapped point
    // itself is passed on, where a travel button passes the middle of the room, so the tap also
    // influences where the player lands.
    for (Engine::Collider* collider : physics.OverlapCircleAll(point, kTapRadius)) {
        if (!collider) continue;
        Engine::Handle<Dungeon::Room> room = rooms.travelRoomOf(*collider);
        if (!room) continue;
        teleporting = true;
        MovePlayerToRoom({point.x, point.y, 0.f}, room);
        return;
    }
}

// Expects the caller to have raised teleporting; it does no check of its own. The room change is
// announced before TravelRoutine asks for a landing place, because that hook answers for the
// current room.
void DungeonMap::MovePlayerToRoom(Engine::Vec3 position, Engine::Handle<Dungeon::Room> room) {
    GameStaticEvents::InvokeRoomChangedEvent(room);
    if (auto* sounds = Foundation::SoundEffectManager::Instance())
        sounds->PlaySoundEffect(&Foundation::GameResources::Instance().fastTravelSoundEffect);
    closingRoutine_.Kill();
    closingRoutine_ = Engine::Routines::Start(*this, TravelRoutine(this, position));
}

Engine::Routine DungeonMap::TravelRoutine(Engine::Handle<DungeonMap> self, Engine::Vec3 point) {
    co_await Fade(self, 0.f, 1.f, 0.2f);
    if (!self) co_return;
    self->SetControls(false);
    if (Player::Character* c = Foundation::Utils::Character()) {
        const Engine::Vec3 to = self->rooms.spawnPositionNearest ? self->rooms.spawnPositionNearest(point) : point;
        c->object().SetPosition(to);
    }
    // closingRoutine_ still refers to this running routine, and the close kills that handle before
    // it starts ClosingRoutine, so this call has to stay last.
    self->ClearDungeonOverviewMap();
}

DungeonMap& BuildDungeonMap(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Object& rig = world.CreateObject("DungeonMap", &parent);
    // The map camera is its own target: panning moves it.
    Engine::Object& cameraObject = world.CreateObject("DungeonMapCamera", &rig);
    unsigned shown = 0xFFFFFFFFu;
    // A negative result is skipped, since shifting by it is undefined, and the mask then stays
    // full. If the layer were 5, bit 0x20 would be cleared and the mask would be 0xFFFFFFDF.
    if (int l = Engine::LayerMask::NameToLayer("Minimap"); l >= 0) shown &= ~(1u << l);
    auto& camera = cameraObject.AddComponent<Engine::Camera>(
        Engine::CameraDef{.orthographicSize = 24.f, .background = {0.02f, 0.02f, 0.04f, 1.f}, .depth = 2, .cullingMask = shown});
    camera.SetEnabled(false);
    auto& map = rig.AddComponent<DungeonMap>();
    Engine::Canvas& buttons = Engine::CreateScreenCanvas(world, "DungeonMapTravel", 15);
    buttons.object().SetParent(&rig, false);
    Engine::FocusScope& keys = buttons.object().AddComponent<Engine::FocusScope>();
    Engine::Handle<DungeonMap> handle(&map);
    keys.onCancel = [handle] {
        // A cancel during a travel is ignored: the close would kill TravelRoutine through the
        // shared handle before the player was moved.
        if (DungeonMap* m = handle.get(); m && m->MapOpened() && !m->Teleporting()) m->ClearDungeonOverviewMap();
    };
    buttons.object().SetActive(false);
    map.travelButtons = &buttons.object();
    map.targetGroup = &cameraObject;
    map.dungeonMapCamera = &camera;
    map.cameraMoveSpeed = 3.f;
    map.cameraDragSpeed = 0.05f;
    return map;
}

}  // namespace Duskreach::Cameras
