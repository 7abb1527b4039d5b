#pragma once
// Rozuvov: the death's amount, announced as picked and shown over the character.
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class RozuvovPickup : public PickupEffect {
public:
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
