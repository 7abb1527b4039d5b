#pragma once
// The level table of one entity kind (a class, an enemy kind, a totem, a hazard): per-level base
// values of each stat. Read-only and shared by every entity of the kind; designer files under
// data/stats/ hold one per class and enemy kind (type "EntityStatsProgressionSO").
#include "combat/progression_stat_so.h"
#include "foundation/shared/stats.h"

#include <array>
#include <string>
#include <vector>

namespace Duskreach::Combat {

class EntityStatsProgressionSO {
public:
    // For messages; not part of the data.
    std::string address;
    std::vector<ProgressionStatSO> progressionStats;

    // The level is 1-based: level 1 is the first value, a level past the table the last one.
    // ATK_SPEED is always 100; a stat without values gives 0.
    float GetStat(Stats stat, int level) const;
    // The number of values of the stat's table.
    int GetLevels(Stats stat) const;

private:
    // Index into progressionStats per stat, -1 for none; built on first use. A duplicated stat
    // keeps its first table and logs an error.
    void BuildLookupTable() const;
    const std::vector<float>* Levels(Stats stat) const;

    mutable bool lookupBuilt_ = false;
    mutable std::array<int, kStatCount> lookupTable_{};
};

DUSKREACH_RECORD(EntityStatsProgressionSO, progressionStats)

}  // namespace Duskreach::Combat
