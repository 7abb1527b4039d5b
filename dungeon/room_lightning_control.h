#pragma once
// Lights a room the first time the player walks in: its tile maps fade from the dimmed to the
// lit look over half a second, then its scenery is shown and fades the same way, and its doors
// fade in too.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

namespace Duskreach::Dungeon {

class InstantiatedRoom;
class Room;

class RoomLightningControl : public Engine::Component {
public:
    static constexpr float kFadeSpeed = 2.f;  // slider per second

    Engine::Handle<InstantiatedRoom> instantiatedRoom;

    bool DungeonComplete() const { return dungeonBuilt_; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Engine::Routine LightWhenBuilt(Engine::Handle<Room> changed);
    Engine::Routine FadeInRoom();
    Engine::Routine FadeInScenery();

    bool dungeonBuilt_ = false;
};

}  // namespace Duskreach::Dungeon
