/*
 * Turns a starting floor into concrete rewards from a pool. NamesOf yields the kind of name list
 * that SelectRewards takes, SelectRewards asks GetPassiveGrade for a grade per name and looks for
 * the exact match, and SlotCount limits a row's size. Nothing is kept between calls, so results
 * differ only through the random draws.
 */
#include "dungeon/reward_retrace.h"

#include "engine/core/random.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Dungeon {

int RewardRetrace::GetPassiveGrade(int floor) {
    if (floor >= 50) return 8;
    if (floor >= 10 && floor <= 19) return Engine::Random::Range(2, 4);
    // The upper bound is exclusive: floor 25 gives Range(4, 7), so grade 4, 5 or 6.
    return Engine::Random::Range(floor / 10 + 2, floor / 10 + 5);
}

std::vector<RewardRef> RewardRetrace::SelectRewards(const std::vector<RewardRef>& pool, std::vector<std::string> names, int floor) {
    Foundation::Utils::Shuffle(names);
    std::vector<RewardRef> chosen;
    for (const std::string& name : names) {
        const int grade = GetPassiveGrade(floor);
        const auto it = std::find_if(pool.begin(), pool.end(), [&](const RewardRef& r) {
            return r && r->passiveAbility && r->passiveAbility->PassiveName() == name && r->passiveAbility->PassiveGrade() == grade;
        });
        if (it != pool.end()) chosen.push_back(*it);
    }
    return chosen;
}

int RewardRetrace::SlotCount(int minRewards, int floor, int found, int cards) {
    // A minimum of 2 on floor 12 with 3 found and 5 cards gives min(4, 3, 5) = 3; a negative
    // result becomes 0.
    return std::max(0, std::min({minRewards + floor / 5, found, cards}));
}

std::vector<std::string> RewardRetrace::NamesOf(const std::vector<RewardRef>& pool) {
    std::vector<std::string> names;
    for (const RewardRef& r : pool)
        if (r && r->passiveAbility && std::find(names.begin(), names.end(), r->passiveAbility->PassiveName()) == names.end())
            names.push_back(r->passiveAbility->PassiveName());
    return names;
}

}  // namespace Duskreach::Dungeon
