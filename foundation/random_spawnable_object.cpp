/*
 * Takes the current floor's level asset from the game manager instance, or null without one.
 */
#include "foundation/random_spawnable_object.h"

#include "foundation/game_manager.h"

namespace Duskreach::Foundation {

const Dungeon::DungeonLevelSO* CurrentDungeonLevel() {
    const GameManager* run = GameManager::Instance();
    return run ? run->GetCurrentDungeonLevel() : nullptr;
}

}  // namespace Duskreach::Foundation
