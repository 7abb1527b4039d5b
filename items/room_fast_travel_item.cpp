/*
 * Asks the current run to open its overview map, and reports false when there is no run.
 */
#include "items/room_fast_travel_item.h"

#include "foundation/shared/run_controller.h"

namespace Duskreach::Items {

bool RoomFastTravelItem::Use() {
    Foundation::RunController* run = Foundation::RunController::Current();
    if (!run || run->MessageOn()) return false;
    run->DisplayDungeonOverviewMap();
    return true;
}

}  // namespace Duskreach::Items
