#pragma once
// Fades a door's look from the dimmed to the lit material the first time its room is lit, or
// when anything touches its trigger.
#include "engine/core/component.h"
#include "engine/flow/routine.h"

namespace Duskreach::Dungeon {

class Door;

class DoorLightingControl : public Engine::Component {
public:
    static constexpr float kFadeSpeed = 2.f;  // slider per second: half a second from dim to lit

    bool isLit = false;

    // The argument is not consulted: the control works on its own renderers and its parents'.
    void FadeInDoor(Door* door = nullptr);
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnStart() override;
};

}  // namespace Duskreach::Dungeon
