/*
 * Announces one potion of its type as an event when a character picks it up.
 */
#include "items/pickups/potion_pickup.h"

#include "foundation/shared/game_static_events.h"

namespace Duskreach::Items {

void PotionPickup::ActivatePickupEffect(Engine::Object& picker, int, int) const {
    if (!PickerCharacter(picker)) return;
    Foundation::GameStaticEvents::InvokePotionPickupEvent(potionType, 1);
}

}  // namespace Duskreach::Items
