/*
 * Replenishes the picking character's stamina by an amount scaled with a random roll.
 */
#include "items/pickups/stamina_pickup.h"

#include "combat/stamina.h"
#include "engine/core/random.h"
#include "player/character.h"

namespace Duskreach::Items {

void StaminaPickup::ActivatePickupEffect(Engine::Object& picker, int, int) const {
    Player::Character* character = PickerCharacter(picker);
    if (!character) return;
    Combat::Stamina* stamina = character->stamina.get();
    if (!stamina) return;
    const float v = Engine::Random::Range(-variance, variance);
    // With the default fields and a maximum of 100 the sum is 50 + 10 = 60, which the roll turns
    // into 54 to 66.
    stamina->ReplenishStamina((baseAmount + stamina->GetMaxStamina() * percentageOfMaxStamina / 100.f) * (1.f + v / 100.f));
}

}  // namespace Duskreach::Items
