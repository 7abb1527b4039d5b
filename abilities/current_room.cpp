#include "abilities/current_room.h"

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace Duskreach::Abilities {
namespace {
Engine::ObjectHandle& Slot() {
    static Engine::ObjectHandle room;
    return room;
}
}  // namespace

void CurrentRoom::Set(Engine::Object* placedRoom) { Slot() = placedRoom; }

Engine::Object* CurrentRoom::Get() { return Slot().get(); }

bool CurrentRoom::IsOwnWall(const Engine::Collider& collider) {
    const Engine::Object* room = Get();
    if (!room) return false;
    for (const Engine::Object* o = &collider.object(); o; o = o->parent())
        if (o == room) return true;
    return false;
}

}  // namespace Duskreach::Abilities
