/*
 * Scales the death's points and grants them to the character: 30 points at a multiplier of 1.5
 * give 45. Without a character or experience component, nothing is granted.
 */
#include "items/pickups/experience_pickup.h"

#include "combat/experience.h"
#include "engine/text/format.h"
#include "player/character.h"

namespace Duskreach::Items {

void ExperiencePickup::ActivatePickupEffect(Engine::Object& picker, int expPoints, int) const {
    Player::Character* character = PickerCharacter(picker);
    if (!character) return;
    if (Combat::Experience* exp = character->experience.get())
        exp->GainExperience(Engine::RoundToInt(static_cast<double>(expMultiplier * static_cast<float>(expPoints))));
}

}  // namespace Duskreach::Items
