#pragma once
// A bundle of buffs on the character.
#include "combat/buff_parameters.h"
#include "items/pickup_effect.h"

namespace Duskreach::Items {

class BuffsPickup : public PickupEffect {
public:
    Combat::BuffParameters buffParameters;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
