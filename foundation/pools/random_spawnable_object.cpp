/*
 * Answers which level asset the current run is on, giving null when there is no run controller.
 */
#include "foundation/pools/random_spawnable_object.h"

#include "foundation/shared/run_controller.h"

namespace Duskreach::Foundation {

const Dungeon::DungeonLevelSO* CurrentDungeonLevel() {
    const RunController* run = RunController::Current();
    return run ? run->GetCurrentDungeonLevel() : nullptr;
}

}  // namespace Duskreach::Foundation
