#include "abilities/current_room.h"

#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "foundation/game_manager.h"

namespace Duskreach::Abilities {
bool CurrentRoom::IsOwnWall(const Engine::Collider& collider) {
    const Foundation::GameManager* run = Foundation::GameManager::Instance();
    const Dungeon::Room* room = run ? run->GetCurrentRoom() : nullptr;
    if (!room || !room->instantiatedRoom) return false;
    // The nearest placed room up the hierarchy: each room's walls sit under its own object.
    const auto* enclosing = collider.object().GetComponentInParent<Dungeon::InstantiatedRoom>();
    return enclosing && enclosing == room->instantiatedRoom;
}

}  // namespace Duskreach::Abilities
