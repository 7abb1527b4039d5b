#pragma once
// A blueprint, remembered as picked up this run; it becomes owned when the run ends.
#include "items/pickup_effect.h"

#include <string>

namespace Duskreach::Items {

class BlueprintPickup : public PickupEffect {
public:
    std::string blueprintId;
    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
};

}  // namespace Duskreach::Items
