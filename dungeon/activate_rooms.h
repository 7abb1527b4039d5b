#pragma once
// Keeps only the rooms near the player working: twice a second every placed room in the
// minimap camera's view is active, the others are switched off (their triggers, doors and
// scenery cost nothing), and a room's scenery shows only while the main camera sees the room.
// Runs from the end of a floor's build to the next floor; stands still while the floor map is open.
#include "foundation/shared/grid.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

namespace Duskreach::Engine {
class Camera;
}

namespace Duskreach::Dungeon {

class Room;

class ActivateRooms : public Engine::Component {
public:
    static constexpr float kRefreshSeconds = 0.5f;

    Engine::Handle<Engine::Camera> minimapCamera;
    // The main camera, taken at start when not set.
    Engine::Handle<Engine::Camera> cameraMain;

    // Closed intervals: a room touching the view's edge is in it.
    static bool IsInCameraViewPort(const Room& room, CellXY cameraLowerBounds, CellXY cameraUpperBounds);
    void RefreshRooms();
    bool running() const { return enableRoomsCoroutine_.alive(); }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine EnableRooms(Engine::Handle<ActivateRooms> self);

    Engine::RoutineHandle enableRoomsCoroutine_;
};

}  // namespace Duskreach::Dungeon
