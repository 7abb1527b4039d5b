#include "ui/revive_menu_ui.h"

#include "foundation/game_manager.h"

namespace Duskreach::UI {

using Foundation::GameManager;

void ReviveMenuUI::OpenReviveMenu() {
    open_ = true;
    answered_ = false;
    const GameManager* run = GameManager::Instance();
    revivesShown_ = run ? run->GetRevivesLeft() : 0;
}

void ReviveMenuUI::ReviveButton() {
    if (!open_ || answered_) return;
    answered_ = true;
    open_ = false;
    if (GameManager* run = GameManager::Instance()) run->Revive();
}

void ReviveMenuUI::QuitButton() {
    if (!open_ || answered_) return;
    answered_ = true;
    open_ = false;
    if (GameManager* run = GameManager::Instance()) run->GameOver();
}

}  // namespace Duskreach::UI
