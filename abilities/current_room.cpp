/*
 * Leaves the room test to the current run, asking about the object that carries the collider.
 */
#include "abilities/current_room.h"

#include "engine/physics/collider.h"
#include "foundation/shared/run_controller.h"

namespace Duskreach::Abilities {

bool CurrentRoom::IsOwnWall(const Engine::Collider& collider) {
    const Foundation::RunController* run = Foundation::RunController::Current();
    return run && run->InCurrentRoom(collider.object());
}

}  // namespace Duskreach::Abilities
