#pragma once
// The choice behind the retrace of a run that starts on a later floor: how many blessings and
// stat boosts it is offered and of which grade, by the starting floor.
#include "dungeon/architect_reward_so.h"

#include <string>
#include <vector>

namespace Duskreach::Dungeon {

struct RewardRetrace {
    // The grade drawn for one passive name (floor = the floor number). Floors 10 to 19 draw
    // lower grades (2 or 3) than floors 1 to 9 (2 to 4): the curve is meant that way.
    static int GetPassiveGrade(int floor);
    // One draw of a grade per name, in a shuffled name order; the pool's definition of that name
    // and exactly that grade is taken, a name without one gives nothing.
    static std::vector<RewardRef> SelectRewards(const std::vector<RewardRef>& pool, std::vector<std::string> names, int floor);
    // The slots of a row: the minimum plus one per five floors, never more than were found nor
    // than the row has cards.
    static int SlotCount(int minRewards, int floor, int found, int cards);
    // The passive names of a pool, in pool order, each once.
    static std::vector<std::string> NamesOf(const std::vector<RewardRef>& pool);
};

}  // namespace Duskreach::Dungeon
