/*
 * Each line asks the manager for its statistic and writes the formatted text; without a manager or
 * a text object it leaves the screen as it was.
 */
#include "meta/statistic_ui.h"

#include "engine/canvas/text.h"
#include "meta/statistics_manager.h"

namespace Duskreach::Meta {

void StatisticUI::SetValue() {
    const StatisticsManager* statistics = StatisticsManager::Instance();
    Engine::Text* t = text.get();
    if (!statistics || !t) return;
    t->SetText(RunStatisticText(statisticType, keys, statistics->GetStatistic(statisticType)));
}

void StatisticUI::Tick() {
    // Other statistics keep the text of the last SetValue call, which StatisticPanel makes when it
    // is shown.
    if (statisticType == StatisticType::GameTime || statisticType == StatisticType::BiomeTimes) SetValue();
}

void PersistentStatisticsUI::SetValue(CharacterClass characterClass) {
    const StatisticsManager* statistics = StatisticsManager::Instance();
    Engine::Text* t = text.get();
    if (!statistics || !t) return;
    t->SetText(PersistentStatisticText(statisticType, keys, statistics->GetPersistentStatistic(statisticType, characterClass)));
}

}  // namespace Duskreach::Meta
