#pragma once
// Drop: may make the struck entity drop pickups from a drop table. Never on the player.
#include "combat/element_effect.h"
#include "combat/drop.h"

namespace Duskreach::Combat {

class DropEffect : public ElementEffect {
public:
    static constexpr const char* kPickupPoolKey = "_PickupPrefab";

    float activationChance = 0.f;  // percent
    Items::DropConfigSO dropConfig;

    void ApplyElementEffect(ElementHandler* applier, ElementHandler* target) const override;
};

}  // namespace Duskreach::Combat
