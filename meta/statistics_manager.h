#pragma once
// The run's statistics keeper: it counts the enemies defeated with their points and the Rozuvov
// picked up, carries the other running tables through a continued run, and shows the run
// statistics screen.
#include "engine/core/handle.h"
#include "foundation/shared/singleton.h"
#include "meta/run_statistic_data.h"

namespace Duskreach::Meta {

class StatisticsManager : public Foundation::Singleton<StatisticsManager> {
public:
    int enemyPoints = 0;       // points of the enemies defeated in the run
    int runRozuvovGained = 0;  // Rozuvov picked up in the run
    // The run statistics screen of the run scene; may be absent.
    Engine::ObjectHandle statisticsCanvas;

    bool statisticsCanvasShown() const;
    // The screen with the player's controls off, and closed with them on again.
    void EnableStatisticsCanvas();
    void DisableStatisticsCanvas();

    // Enemies defeated in the run, over every biome.
    int EnemiesDefeated() const;

    // A snapshot of the running statistics with the run controller's current run time.
    RunStatisticData SaveRunStatisticsData() const;
    // Makes a snapshot the running statistics and sets the run controller's run time from it.
    void LoadStatistics(const RunStatisticData& data);

protected:
    void OnEnable() override;

private:
    void HandleEnemyDefeated(int points);
    void HandleRozuvovPicked(int amount);

    // The tables the statistics screens keep; carried through a continued run.
    RunStatisticData running_;
};

}  // namespace Duskreach::Meta
