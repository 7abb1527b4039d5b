#pragma once
// The run's store of one potion type; it adds the potions announced by OnPotionPickup.
#include "engine/core/component.h"
#include "foundation/shared/potion_type.h"

namespace Duskreach::Items {

class PotionStore : public Engine::Component {
public:
    PotionType potionType = PotionType::HealthPotion;
    int currentQuantity = 0;

protected:
    void OnEnable() override;

private:
    void HandlePotionPickup(PotionType potion, int quantity);
};

}  // namespace Duskreach::Items
