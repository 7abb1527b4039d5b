#include "meta/statistics_manager.h"

#include "foundation/run_controller.h"

namespace Duskreach::Meta {

RunStatisticData StatisticsManager::SaveRunStatisticsData() const {
    RunStatisticData data = running_;
    if (const Foundation::RunController* run = Foundation::RunController::Current()) data.gameTime = run->GetGameTime();
    data.runRozuvovGained = runRozuvovGained;
    data.enemyPoints = enemyPoints;
    return data;
}

void StatisticsManager::LoadStatistics(const RunStatisticData& data) {
    running_ = data;
    enemyPoints = data.enemyPoints;
    runRozuvovGained = data.runRozuvovGained;
    if (Foundation::RunController* run = Foundation::RunController::Current()) run->SetGameTime(data.gameTime);
}

}  // namespace Duskreach::Meta
