#include "ui/revive_menu_ui.h"

#include "foundation/run_controller.h"

namespace Duskreach::UI {

using Foundation::RunController;

void ReviveMenuUI::OpenReviveMenu() {
    open_ = true;
    answered_ = false;
    const RunController* run = RunController::Current();
    revivesShown_ = run ? run->GetRevivesLeft() : 0;
}

void ReviveMenuUI::ReviveButton() {
    if (!open_ || answered_) return;
    answered_ = true;
    open_ = false;
    if (RunController* run = RunController::Current()) run->Revive();
}

void ReviveMenuUI::QuitButton() {
    if (!open_ || answered_) return;
    answered_ = true;
    open_ = false;
    if (RunController* run = RunController::Current()) run->GameOver();
}

}  // namespace Duskreach::UI
