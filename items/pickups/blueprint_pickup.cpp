/*
 * Passes the blueprint id to the inventories manager, but only when the picker carries the player
 * tag; another picker changes nothing.
 */
#include "items/pickups/blueprint_pickup.h"

#include "engine/core/object.h"
#include "foundation/shared/settings.h"
#include "items/inventories_manager.h"

namespace Duskreach::Items {

void BlueprintPickup::ActivatePickupEffect(Engine::Object& picker, int, int) const {
    if (!picker.CompareTag(Foundation::Settings::playerTag)) return;
    InventoriesManager::Instance().PickBlueprint(blueprintId);
}

}  // namespace Duskreach::Items
