/*
 * Applies the buffs to the picker's character; a picker without one gets none.
 */
#include "items/pickups/buffs_pickup.h"

#include "player/character.h"

namespace Duskreach::Items {

void BuffsPickup::ActivatePickupEffect(Engine::Object& picker, int, int) const {
    if (Player::Character* character = PickerCharacter(picker)) buffParameters.ActivateEffects(character);
}

}  // namespace Duskreach::Items
