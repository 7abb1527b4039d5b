#pragma once
// Experience: the death's points times the multiplier, rounded half to even.
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class ExperiencePickup : public PickupEffect {
public:
    float expMultiplier = 1.f;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
