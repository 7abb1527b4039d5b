#pragma once
// One stat's designer values, one per level.
#include "foundation/shared/stats.h"
#include "engine/save/json.h"

#include <vector>

namespace Duskreach::Combat {

class ProgressionStatSO {
public:
    Stats stat = Stats::NONE;
    std::vector<float> levels;

    // The level as a 0-based index: below 0 gives 0, past the end the last value; no values, 0.
    float GetValueAtLevel(int level) const;
};

DUSKREACH_RECORD(ProgressionStatSO, stat, levels)

}  // namespace Duskreach::Combat
