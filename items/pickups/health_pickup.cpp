/*
 * Turns a pickup into a single heal call, or into nothing when the picker yields no character or
 * no health.
 */
#include "items/pickups/health_pickup.h"

#include "combat/heal_type.h"
#include "combat/health.h"
#include "engine/text/format.h"
#include "player/character.h"

namespace Duskreach::Items {

void HealthPickup::ActivatePickupEffect(Engine::Object& picker, int, int) const {
    Player::Character* character = PickerCharacter(picker);
    if (!character) return;
    Combat::Health* health = character->health.get();
    if (!health) return;
    // With 10 percent, a maximum of 250 and a flat 5 this gives 25 + 5 = 30.
    const float amount = healthPercentRestore * static_cast<float>(health->GetMaxHP()) / 100.f + static_cast<float>(healthRestore);
    health->Heal(static_cast<float>(Engine::RoundToInt(static_cast<double>(amount))), Combat::HealType::HealFromPickup);
}

}  // namespace Duskreach::Items
