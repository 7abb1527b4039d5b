#pragma once
// The floor map of a run: the view switches to a map camera over every room of the floor, the
// player pans it, and a tap on the entrance or on a visited and cleared room (or on the travel
// button over it) travels there.
// The rooms belong to the dungeon above this folder; the run scene hands the map what it needs
// of them through the hooks below.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Camera;
class Collider;
class Object;
}  // namespace Duskreach::Engine
namespace Duskreach::Dungeon {
class Room;
}

namespace Duskreach::Cameras {

// A room the map can travel to now, and the world point at its middle.
struct TravelTarget {
    Engine::Handle<Dungeon::Room> room;
    Engine::Vec3 position{};
};

struct DungeonMapRooms {
    // Sets every room of the floor active for the overview.
    std::function<void()> activateRoomsForDisplay;
    // The placed room a collider belongs to when a tap on it may travel there (the entrance,
    // or a room both visited and cleared); none otherwise.
    std::function<Engine::Handle<Dungeon::Room>(const Engine::Collider&)> travelRoomOf;
    // The spawn cell of the current room nearest to a point.
    std::function<Engine::Vec3(Engine::Vec3)> spawnPositionNearest;
    // The run's full-screen fade, from one alpha to another over seconds.
    std::function<Engine::Routine(float, float, float, Engine::Color)> fade;
    // A game message is on screen.
    std::function<bool()> messageOn;
    // Every room a travel may go to now: the entrance and the rooms visited and cleared.
    std::function<std::vector<TravelTarget>()> travelTargets;
};

class DungeonMap : public Foundation::Singleton<DungeonMap> {
public:
    static constexpr float kInputDelay = 0.5f;
    static constexpr float kTapRadius = 1.f;

    Engine::ObjectHandle targetGroup;  // the map camera's object; panning moves it
    float cameraDragSpeed = 1.f;
    float cameraMoveSpeed = 1.f;
    Engine::ObjectHandle minimapUI;
    Engine::ObjectHandle dragZone;
    Engine::ObjectHandle teleportTip;
    std::string teleportTipKey = "TeleportTip";
    std::vector<Engine::ObjectHandle> uiElements;
    Engine::Color fadeColor = Engine::Color::Black();
    Engine::Handle<Engine::Camera> dungeonMapCamera;
    Engine::Handle<Engine::Camera> cameraMain;
    // The screen canvas with a travel button over each room a travel may go to, so the keyboard
    // and the gamepad can travel too; Escape closes the map.
    Engine::ObjectHandle travelButtons;
    DungeonMapRooms rooms;

    bool MapOpened() const { return mapOpened; }
    bool Teleporting() const { return teleporting; }

    void OnDungeonMapToggledHandler();
    void DisplayDungeonOverviewMap();
    void ClearDungeonOverviewMap();
    void GetRoomClicked();
    void MovePlayerToRoom(Engine::Vec3 position, Engine::Handle<Dungeon::Room> room);
    void HandleTouchInput();
    void UpdateMapPosition(Engine::Vec2 currentTouchPosition);
    void StartDragging(Engine::Vec2 touchPosition);
    void EndDragging() { isDragging = false; }
    void DragCamera(Engine::Vec2 input);
    void HandleCameraMovementDragPan();
    void ShowUIElements(bool isActive);
    void ActivateRoomsForDisplay();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Routine MapRoutine(Engine::Handle<DungeonMap> self);
    static Engine::Routine ClosingRoutine(Engine::Handle<DungeonMap> self);
    static Engine::Routine TravelRoutine(Engine::Handle<DungeonMap> self, Engine::Vec3 point);
    static Engine::Routine Fade(Engine::Handle<DungeonMap> self, float from, float to, float seconds);
    void SetControls(bool enabled);
    void ShowTravelButtons(bool shown);
    void PlaceTravelButtons();
    void MoveGroup(Engine::Vec2 by);

    Engine::Vec2 lastMousePosition{};
    Engine::Vec2 previousTouchPosition{};
    Engine::Vec3 lastInput{};
    bool mapOpened = false;
    bool isDragging = false;
    bool teleporting = false;
    Engine::RoutineHandle mapRoutine_;
    Engine::RoutineHandle closingRoutine_;
    // From the close until the play view is back: the screen is black and a travel may be
    // finishing, so the map does not open again in between.
    bool closing_ = false;
    std::vector<TravelTarget> targets_;
    std::vector<Engine::ObjectHandle> targetButtons_;
};

// The map rig of a run scene: the map camera (off until the map opens) and its target.
DungeonMap& BuildDungeonMap(Engine::Object& parent);

}  // namespace Duskreach::Cameras
