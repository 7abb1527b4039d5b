/*
 * Builds a door across a doorway and moves it between three states with two colliders, one that
 * blocks and one that senses the player. Unlocked, only the sensor is on; open, both are off;
 * locked, only the blocker is on. CreateDoor wires the colliders and the sprite into Door's
 * handles, and the methods test each handle before using it. previouslyOpened outlives a lock, and
 * by it unlocking knows whether to reopen the door or wait for a touch.
 */
#include "dungeon/door.h"

#include "dungeon/door_lighting_control.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"

namespace Duskreach::Dungeon {

void Door::OnCreate() {
    if (Engine::BoxCollider* c = doorCollider.get()) c->SetEnabled(false);
}

void Door::OnEnable() { ShowOpen(isOpen); }

void Door::ShowOpen(bool open) {
    if (Engine::SpriteRenderer* r = look.get()) r->SetAlpha(open ? 0.18f : 1.f);
}

void Door::OnTriggerEnter(Engine::Collider& other) {
    if (other.object().CompareTag(Foundation::Settings::playerTag)) OpenDoor();
}

// Both colliders go off, so an open door neither blocks nor senses further touches. The early
// return keeps a second call from playing the sound again.
void Door::OpenDoor() {
    if (isOpen) return;
    isOpen = previouslyOpened = true;
    if (Engine::BoxCollider* c = doorCollider.get()) c->SetEnabled(false);
    if (Engine::BoxCollider* t = doorTrigger.get()) t->SetEnabled(false);
    ShowOpen(true);
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance())
        sounds->PlaySoundEffect(&Foundation::GameResources::Instance().doorOpeningSoundEffect);
}

// The trigger goes off as well, so touching a locked door cannot open it. previouslyOpened is left
// as it was for UnlockDoor to read.
void Door::LockDoor() {
    isOpen = false;
    if (Engine::BoxCollider* c = doorCollider.get()) c->SetEnabled(true);
    if (Engine::BoxCollider* t = doorTrigger.get()) t->SetEnabled(false);
    ShowOpen(false);
}

void Door::UnlockDoor() {
    if (Engine::BoxCollider* c = doorCollider.get()) c->SetEnabled(false);
    if (Engine::BoxCollider* t = doorTrigger.get()) t->SetEnabled(true);
    if (previouslyOpened) {
        // Shut first, so the opening plays again.
        isOpen = false;
        OpenDoor();
    }
}

Door& CreateDoor(Engine::Object& parent, const Doorway& doorway) {
    const float x = static_cast<float>(doorway.position.x), y = static_cast<float>(doorway.position.y);
    Engine::Vec3 at{};
    Engine::Vec2 size{3.f, 1.f}, offset{};
    // The offsets bring the blocker's centre to the middle of the doorway cell on all four sides.
    // North at (4, 7) puts the node at (4.5, 8) and the centre at (4.5, 7.5), so the 3 by 1
    // blocker spans x 3 to 6 and y 7 to 8. East and west turn the size to 1 by 3.
    switch (doorway.orientation) {
        case Orientation::North: at = {x + 0.5f, y + 1.f, 0.f}; offset = {0.f, -0.5f}; break;
        case Orientation::South: at = {x + 0.5f, y, 0.f}; offset = {0.f, 0.5f}; break;
        case Orientation::East: at = {x + 1.f, y + 1.25f, 0.f}; size = {1.f, 3.f}; offset = {-0.5f, -0.75f}; break;
        case Orientation::West: at = {x, y + 1.25f, 0.f}; size = {1.f, 3.f}; offset = {0.5f, -0.75f}; break;
        default: break;
    }
    Engine::World& world = parent.world();
    Engine::Object& node = world.CreateObject("Door", &parent);
    node.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    node.SetLocalPosition(at);
    // On a child of its own: the player's hurtbox touching the shut door is no touch of its trigger.
    Engine::Object& block = world.CreateObject("DoorBlock", &node);
    block.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    auto& blocking = block.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = size, .offset = offset});
    // The trigger reaches a little past the opening, so the door opens before it is touched.
    auto& trigger = node.AddComponent<Engine::BoxCollider>(
        Engine::BoxColliderDef{.size = {size.x + 0.6f, size.y + 0.6f}, .offset = offset, .isTrigger = true});
    Engine::Object& lookNode = world.CreateObject("DoorLook", &node);
    lookNode.SetLocalPosition({offset.x, offset.y, 0.f});
    auto& look = lookNode.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Door", .shape = Engine::Shape::Box, .size = size.x > size.y ? Engine::Vec2{size.x * 0.96f, size.y * 0.7f} : Engine::Vec2{size.x * 0.7f, size.y * 0.96f},
                   .color = {0.62f, 0.42f, 0.2f, 1.f}, .outlineColor = {0.25f, 0.15f, 0.06f, 1.f}, .outlineWidth = 0.06f},
        .sortingOrder = 3});
    lookNode.AddComponent<DoorLightingControl>();
    Door& door = node.AddComponent<Door>();
    door.doorCollider = &blocking;
    door.doorTrigger = &trigger;
    door.look = &look;
    // The handles are set only after AddComponent returns, so the blocker is switched off here
    // without relying on OnCreate having found it.
    blocking.SetEnabled(false);
    return door;
}

}  // namespace Duskreach::Dungeon
