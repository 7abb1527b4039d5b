#pragma once
// The kinds of reward the floor architect offers.
namespace Duskreach::Dungeon {

enum class RewardType : int {
    SkillPoint = 0,
    InventoryItem = 1,
    PassiveAbility = 2,
    StatBoost = 3,
    Soulbinder = 4,
    Rozuvov = 5,
    PassiveLimitBreak = 6,
    StatsLimitBreak = 7,
};

}  // namespace Duskreach::Dungeon
