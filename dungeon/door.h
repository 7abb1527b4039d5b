#pragma once
// A door in a connected doorway. It lets the player through after creation (its blocking
// collider off), opens when the player touches its trigger, and combat locks it shut.
#include "dungeon/doorway.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class BoxCollider;
class SpriteRenderer;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

class Door : public Engine::Component {
public:
    Engine::Handle<Engine::BoxCollider> doorCollider;
    Engine::Handle<Engine::BoxCollider> doorTrigger;
    // Shows the door shut (opaque) or open (faint), as the "open" parameter would.
    Engine::Handle<Engine::SpriteRenderer> look;
    bool isBossRoomDoor = false;
    bool isOpen = false;
    bool previouslyOpened = false;

    void OpenDoor();
    void LockDoor();
    void UnlockDoor();

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ShowOpen(bool open);
};

// The door object for a doorway: the door, its blocking collider on "Obstacle", its trigger and
// its look, across the opening.
Door& CreateDoor(Engine::Object& parent, const Doorway& doorway);

}  // namespace Duskreach::Dungeon
