/*
 * Works out a mana gain from the maximum at the moment of pickup and hands it over in one call.
 */
#include "items/pickups/mana_pickup.h"

#include "combat/mana.h"
#include "engine/text/format.h"
#include "player/character.h"

namespace Duskreach::Items {

void ManaPickup::ActivatePickupEffect(Engine::Object& picker, int, int) const {
    Player::Character* character = PickerCharacter(picker);
    if (!character) return;
    Combat::Mana* mana = character->mana.get();
    if (!mana) return;
    const float amount = mpPercentRestore * static_cast<float>(mana->GetMaxMp()) / 100.f + static_cast<float>(mpRestore);
    // Rounded once, after the sum: 6.4 from the share plus a flat 3 is 9.4 and gives 9.
    mana->GainMana(Engine::RoundToInt(static_cast<double>(amount)));
}

}  // namespace Duskreach::Items
