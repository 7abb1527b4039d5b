/*
 * Numbers the kinds of reward and gives each one its name as text.
 */
#pragma once
// The kinds of reward the floor architect offers.
namespace Duskreach::Dungeon {

// The values are written out, so reordering the entries does not change their numbers.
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

constexpr const char* RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::SkillPoint: return "SkillPoint";
        case RewardType::InventoryItem: return "InventoryItem";
        case RewardType::PassiveAbility: return "PassiveAbility";
        case RewardType::StatBoost: return "StatBoost";
        case RewardType::Soulbinder: return "Soulbinder";
        case RewardType::Rozuvov: return "Rozuvov";
        case RewardType::PassiveLimitBreak: return "PassiveLimitBreak";
        case RewardType::StatsLimitBreak: return "StatsLimitBreak";
    }
    // Reached only by a value outside the enumerators, such as one cast from 8. The switch has no
    // default, so a compiler can warn about a kind without a name.
    return "?";
}

}  // namespace Duskreach::Dungeon
