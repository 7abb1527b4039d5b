#pragma once
// One reward the architect (or a chest) can offer: its kind and what it gives. Read-only designer
// data shared by every offer; the card that shows it rolls its amounts on its own.
#include "dungeon/reward_type.h"
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"
#include "player/i_passive_definition.h"

#include <memory>
#include <string>

namespace Duskreach::Dungeon {

class ArchitectRewardSO {
public:
    std::string rewardID;
    // The card's picture; blessings and items fall back to their own.
    std::string chestRewardIcon;
    RewardType rewardType = RewardType::InventoryItem;
    // InventoryItem: the item and its quantity range, the upper bound never drawn.
    std::string itemId;
    int quantity = 1;
    int maxQuantity = 1;
    // PassiveAbility and StatBoost: one grade of a passive.
    std::shared_ptr<const Player::IPassiveDefinition> passiveAbility;
    std::string souldbinderId;
    // Rozuvov: the rarity this amount belongs to and its range, the upper bound never drawn.
    Gear::Rarity rozuvovTier = Gear::Rarity::Common;
    int minRozuvovAmount = 0;
    int maxRozuvovAmount = 0;
    float rewardWeight = 1.f;
};

using RewardRef = std::shared_ptr<const ArchitectRewardSO>;

// A reward as the data folder writes it; a passive is named by its passiveID.
struct ArchitectRewardRecord {
    std::string rewardID;
    std::string chestRewardIcon;
    RewardType rewardType = RewardType::InventoryItem;
    std::string itemId;
    int quantity = 1;
    int maxQuantity = 1;
    std::string passiveID;
    std::string souldbinderId;
    Gear::Rarity rozuvovTier = Gear::Rarity::Common;
    int minRozuvovAmount = 0;
    int maxRozuvovAmount = 0;
    float rewardWeight = 1.f;
};
DUSKREACH_RECORD_READER(ArchitectRewardRecord, rewardID, chestRewardIcon, rewardType, itemId, quantity, maxQuantity, passiveID,
                        souldbinderId, rozuvovTier, minRozuvovAmount, maxRozuvovAmount, rewardWeight)

}  // namespace Duskreach::Dungeon
