#pragma once
// A potion for the potion button of its kind.
#include "foundation/shared/potion_type.h"
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class PotionPickup : public PickupEffect {
public:
    PotionType potionType = PotionType::HealthPotion;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
