#include "meta/statistics_manager.h"

#include "foundation/game_manager.h"

namespace Duskreach::Meta {

RunStatisticData StatisticsManager::SaveRunStatisticsData() const {
    RunStatisticData data = running_;
    if (const Foundation::GameManager* run = Foundation::GameManager::Instance()) data.gameTime = run->GetGameTime();
    data.runRozuvovGained = runRozuvovGained;
    data.enemyPoints = enemyPoints;
    return data;
}

void StatisticsManager::LoadStatistics(const RunStatisticData& data) {
    running_ = data;
    enemyPoints = data.enemyPoints;
    runRozuvovGained = data.runRozuvovGained;
    if (Foundation::GameManager* run = Foundation::GameManager::Instance()) run->SetGameTime(data.gameTime);
}

}  // namespace Duskreach::Meta
