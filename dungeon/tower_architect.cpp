#include "dungeon/tower_architect.h"

#include "engine/core/object.h"
#include "foundation/run_controller.h"
#include "foundation/game_static_events.h"
#include "foundation/settings.h"

namespace Duskreach::Dungeon {

using Foundation::RunController;
using Foundation::GameStaticEvents;
using Foundation::Settings;

void TowerArchitect::OnEnable() { Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &TowerArchitect::HandleGameEvent)); }

void TowerArchitect::HandleGameEvent(std::string_view name) {
    if (name == Settings::retraceRewards) {
        retracing_ = true;
        // With no reward screen to take the skipped floors' rewards, there is nothing to wait for:
        // the run must not stay without controls.
        if (!rewardScreen) FinishRetrace();
    } else if (name == Settings::disposeRetracer) {
        retracing_ = false;
    }
}

void TowerArchitect::FinishRetrace() {
    if (!retracing_) return;
    retracing_ = false;
    if (RunController* run = RunController::Current()) {
        run->gameState = Foundation::GameState::PlayingLevel;
        run->EnableCharacterControls();
    }
}

void TowerArchitect::AdvanceFloor() {
    if (!interactable) return;
    if (RunController* run = RunController::Current()) run->StartAdvanceFloor(false);
}

void TowerArchitect::AdvanceToBiomeChangedFloor() {
    if (!interactable) return;
    if (RunController* run = RunController::Current()) run->StartAdvanceFloor(true);
}

}  // namespace Duskreach::Dungeon
