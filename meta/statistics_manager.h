#pragma once
// The run's statistics keeper.
#include "foundation/singleton.h"
#include "meta/run_statistic_data.h"

namespace Duskreach::Meta {

class StatisticsManager : public Foundation::Singleton<StatisticsManager> {
public:
    int enemyPoints = 0;       // points of the enemies defeated in the run
    int runRozuvovGained = 0;  // Rozuvov picked up in the run

    bool statisticsCanvasShown() const { return canvasShown_; }
    void EnableStatisticsCanvas() { canvasShown_ = true; }
    void DisableStatisticsCanvas() { canvasShown_ = false; }

    // A snapshot of the running statistics with the run controller's current run time.
    RunStatisticData SaveRunStatisticsData() const;
    // Makes a snapshot the running statistics and sets the run controller's run time from it.
    void LoadStatistics(const RunStatisticData& data);

private:
    // The tables the statistics screens keep; carried through a continued run.
    RunStatisticData running_;
    bool canvasShown_ = false;
};

}  // namespace Duskreach::Meta
