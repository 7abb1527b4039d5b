#pragma once
// The architect's designer data: the reward master's rarity per floor, the reward tiers (item
// rarity and reward kind weights per rarity), the reward pools and the figure's looks. Read from
// "Dungeon/TowerArchitect".
#include "dungeon/architect_reward_so.h"
#include "dungeon/reward_type.h"
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"

#include <string>
#include <vector>

namespace Duskreach::Dungeon {

enum class ArchitectType : int { FloorArchitect = 0, RewardMaster = 1, Floor50Master = 2, Floor99Master = 3, RewardRetracer = 4 };

struct ArchitectRarity {
    Gear::Rarity rarity = Gear::Rarity::Common;
    // The weight of this rarity on each floor; index = floor number - 1.
    std::vector<float> chanceByFloor;
};
DUSKREACH_RECORD_READER(ArchitectRarity, rarity, chanceByFloor)

struct RarityChance {
    Gear::Rarity itemRarity = Gear::Rarity::Common;
    float chance = 0.f;
};
DUSKREACH_RECORD_READER(RarityChance, itemRarity, chance)

struct RewardTypeWeight {
    RewardType rewardType = RewardType::InventoryItem;
    int weight = 0;
};
DUSKREACH_RECORD_READER(RewardTypeWeight, rewardType, weight)

struct RewardTier {
    Gear::Rarity tierRarity = Gear::Rarity::Common;
    std::vector<RarityChance> rewardChances;
    std::vector<RewardTypeWeight> rewardTypeWeights;
};
DUSKREACH_RECORD_READER(RewardTier, tierRarity, rewardChances, rewardTypeWeights)

// The figure's look for a role (and a rarity, for the reward master): drawn shapes in colours.
struct ArchitectAvatarData {
    ArchitectType type = ArchitectType::RewardMaster;
    Gear::Rarity rarity = Gear::Rarity::None;
    // Html colours ("#RRGGBB").
    std::string robe = "#8080A0";
    std::string glow = "#FFFFFF";
};
DUSKREACH_RECORD_READER(ArchitectAvatarData, type, rarity, robe, glow)

inline ArchitectRewardRecord RewardOfKind(std::string id, RewardType type, float weight = 1.f) {
    ArchitectRewardRecord r;
    r.rewardID = std::move(id);
    r.rewardType = type;
    r.rewardWeight = weight;
    return r;
}

struct TowerArchitectSettings {
    int rewardsNumber = 3;
    std::vector<ArchitectRarity> architectRarities;
    std::vector<RewardTier> rewardTiers;
    std::vector<RewardType> uniqueRewards{RewardType::PassiveLimitBreak, RewardType::StatsLimitBreak};
    std::vector<ArchitectRewardRecord> itemRewards;
    std::vector<ArchitectRewardRecord> rozuvovTiers;
    std::vector<ArchitectRewardRecord> soulBinderRewards;
    ArchitectRewardRecord skillPointReward = RewardOfKind("SkillPoint", RewardType::SkillPoint);
    ArchitectRewardRecord blessingAbilitiesBreaker = RewardOfKind("BlessingLimitBreak", RewardType::PassiveLimitBreak);
    ArchitectRewardRecord blessingStatsBreaker = RewardOfKind("StatLimitBreak", RewardType::StatsLimitBreak);
    // Every passive grade the run knows becomes a card of its pool, with this weight.
    float passiveRewardWeight = 1.f;
    std::vector<ArchitectAvatarData> architectAvatarData;
};
DUSKREACH_RECORD_READER(TowerArchitectSettings, rewardsNumber, architectRarities, rewardTiers, uniqueRewards, itemRewards,
                        rozuvovTiers, soulBinderRewards, skillPointReward, blessingAbilitiesBreaker, blessingStatsBreaker,
                        passiveRewardWeight, architectAvatarData)

}  // namespace Duskreach::Dungeon
