#include "meta/run_statistics_screen.h"

#include "engine/canvas/text.h"
#include "engine/text/localization.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/utils.h"
#include "meta/statistics_manager.h"

#include <string>

namespace Duskreach::Meta {

using Foundation::GameState;
using Foundation::RunController;
using Foundation::Utils;

namespace {

void Write(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.get()) t->SetText(value);
}

// At the end of the run the controller's previous state carries the outcome (a quit counts as
// lost); the screen can also be opened while the run goes on.
std::string OutcomeKey(const RunController* run) {
    if (!run || run->gameState != GameState::EndGameStats) return "RunInProgress";
    return run->previousGameState == GameState::GameWon ? "Victory" : "Defeat";
}

}  // namespace

void RunStatisticsScreen::Refresh() {
    const RunController* run = RunController::Current();
    const StatisticsManager* statistics = StatisticsManager::Instance();
    Write(outcomeText, Engine::Localization::GetString("UI_Strings", OutcomeKey(run)));
    Write(floorText, run ? std::to_string(run->GetCurrentFloor()) + " / " + std::to_string(run->GetFloors()) : "-");
    Write(timeText, Utils::FormatTimeValue(run ? run->GetGameTime() : 0.f));
    Write(enemiesText, Utils::FormatExtendedNumber(statistics ? statistics->EnemiesDefeated() : 0));
    Write(pointsText, Utils::FormatExtendedNumber(statistics ? statistics->enemyPoints : 0));
    Write(rozuvovText, Utils::FormatExtendedNumber(statistics ? statistics->runRozuvovGained : 0));
}

}  // namespace Duskreach::Meta
