/*
 * Finds the statistics lines below the panel's object and tells them to rewrite themselves; the
 * lines fetch and format their own values. The persistentStats flag decides which of the two lists
 * is written.
 */
#include "meta/statistic_panel.h"

#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/ui_action_type.h"
#include "meta/statistic_ui.h"
#include "meta/statistics_manager.h"

namespace Duskreach::Meta {

void StatisticPanel::Collect() {
    statistics_.clear();
    persistentStatistics_.clear();
    for (StatisticUI* line : object().GetComponentsInChildren<StatisticUI>(true)) statistics_.emplace_back(line);
    for (PersistentStatisticsUI* line : object().GetComponentsInChildren<PersistentStatisticsUI>(true))
        persistentStatistics_.emplace_back(line);
}

void StatisticPanel::OnEnable() {
    if (!StatisticsManager::Instance()) return;
    if (persistentStats) SetValue(currentCharacterClass);
    else
        for (const auto& line : statistics_)
            if (StatisticUI* l = line.get()) l->SetValue();
}

void StatisticPanel::SetValue(CharacterClass characterClass) {
    // Remembered even on a run panel; a persistent one writes this class again the next time it is
    // shown.
    currentCharacterClass = characterClass;
    if (!persistentStats) return;
    // An empty list is collected here, so a call that comes before OnCreate still reaches the
    // lines.
    if (persistentStatistics_.empty()) Collect();
    for (const auto& line : persistentStatistics_)
        if (PersistentStatisticsUI* l = line.get()) l->SetValue(characterClass);
}

void StatisticPanel::PlayOpenSoundEffect() { Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open); }

}  // namespace Duskreach::Meta
