#include "items/potion_store.h"

#include "foundation/shared/game_static_events.h"

namespace Duskreach::Items {

using Foundation::GameStaticEvents;

void PotionStore::OnEnable() { Keep(GameStaticEvents::OnPotionPickup.Subscribe(this, &PotionStore::HandlePotionPickup)); }

void PotionStore::HandlePotionPickup(PotionType potion, int quantity) {
    if (potion != potionType || quantity <= 0) return;
    currentQuantity += quantity;
}

}  // namespace Duskreach::Items
