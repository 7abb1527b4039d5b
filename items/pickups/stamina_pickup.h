#pragma once
// Stamina: a base amount plus a share of the maximum, varied by up to the variance either way.
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class StaminaPickup : public PickupEffect {
public:
    float baseAmount = 50.f;
    float percentageOfMaxStamina = 10.f;
    float variance = 10.f;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
