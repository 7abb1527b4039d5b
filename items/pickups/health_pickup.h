#pragma once
// Hit points: a share of the maximum plus a flat amount, healed as a pickup heal.
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class HealthPickup : public PickupEffect {
public:
    int healthRestore = 0;
    float healthPercentRestore = 0.f;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
