#pragma once
// Mana: a share of the maximum plus a flat amount.
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class ManaPickup : public PickupEffect {
public:
    int mpRestore = 0;
    float mpPercentRestore = 0.f;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
