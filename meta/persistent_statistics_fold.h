#pragma once
// Folds an ended run into the lifetime record of its class.
#include "meta/persistent_class_statistics.h"
#include "meta/run_statistic_data.h"

namespace Duskreach::Meta {

// What the run controller and the character knew when the run ended.
struct RunEndFacts {
    int floorCount = 0;      // floors of the tower
    int currentFloor = 0;    // 1-based floor the run ended on
    int characterLevel = 0;
    float runTime = 0.f;     // seconds
};

// A run is successful when its cleared floors plus the last one (which ends the run without a
// floor advance) reach the tower's floor count.
bool IsSuccessfulRun(const RunStatisticData& run, const RunEndFacts& facts);

void FoldRun(PersistentCharacterClassStatistics& record, const RunStatisticData& run, const RunEndFacts& facts);

}  // namespace Duskreach::Meta
