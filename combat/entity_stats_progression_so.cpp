/*
 * Answers per-level stat queries from a list of level tables. The first query builds an index from
 * stat number to list position, and later queries go through that index. Nothing here clears the
 * built flag, so the list must be complete before the first query.
 */
#include "combat/entity_stats_progression_so.h"

#include "engine/core/log.h"

#include <algorithm>

namespace Duskreach::Combat {

void EntityStatsProgressionSO::BuildLookupTable() const {
    lookupTable_.fill(-1);
    for (std::size_t i = 0; i < progressionStats.size(); ++i) {
        const int s = static_cast<int>(progressionStats[i].stat);
        // A stat number outside the array would write past its end, so such an entry is skipped
        // without a message.
        if (s < 0 || s >= kStatCount) continue;
        if (lookupTable_[static_cast<std::size_t>(s)] >= 0) {
            std::string list = "[";
            for (std::size_t k = 0; k < progressionStats.size(); ++k) {
                if (k) list += ", ";
                list += ToString(progressionStats[k].stat);
            }
            list += "]";
            Engine::Log::Error("{} duplicate {}", list, ToString(progressionStats[i].stat));
            continue;
        }
        lookupTable_[static_cast<std::size_t>(s)] = static_cast<int>(i);
    }
    lookupBuilt_ = true;
}

const std::vector<float>* EntityStatsProgressionSO::Levels(Stats stat) const {
    if (!lookupBuilt_) BuildLookupTable();
    const int s = static_cast<int>(stat);
    if (s < 0 || s >= kStatCount) return nullptr;
    const int index = lookupTable_[static_cast<std::size_t>(s)];
    // The size check covers a list that shrank after the index was built.
    if (index < 0 || static_cast<std::size_t>(index) >= progressionStats.size()) return nullptr;
    return &progressionStats[static_cast<std::size_t>(index)].levels;
}

float EntityStatsProgressionSO::GetStat(Stats stat, int level) const {
    // Answered before the lookup, so a table given for this stat has no effect here, though
    // GetLevels still reports its size.
    if (stat == Stats::ATK_SPEED) return 100.f;
    const std::vector<float>* levels = Levels(stat);
    if (!levels || levels->empty()) return 0.f;
    // Levels below 1 are a caller's mistake; read them as level 1 rather than out of range.
    const std::size_t count = levels->size();
    // With five values, level 0 reads index 0 and level 9 reads index 4. The empty check above
    // keeps the upper bound of the clamp from falling below the lower one.
    const std::size_t index = static_cast<std::size_t>(std::clamp<long long>(level, 1, static_cast<long long>(count))) - 1;
    return (*levels)[index];
}

int EntityStatsProgressionSO::GetLevels(Stats stat) const {
    const std::vector<float>* levels = Levels(stat);
    return levels ? static_cast<int>(levels->size()) : 0;
}

}  // namespace Duskreach::Combat
