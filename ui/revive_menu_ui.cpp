/*
 * Runs one opening of the revive window: it shows the count and fades in, then lets the first
 * button used choose between Revive and GameOver on the current run. Both choices pass through
 * Answer, which accepts one call per opening and starts the fade out. One routine handle holds the
 * running fade, so each path kills the old fade before it starts another or hides the window. The
 * skill-point buttons are covered at the opening and given back at the end of the fade out or by
 * Hide.
 */
#include "ui/revive_menu_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "ui/assign_skill_point_ui.h"

namespace Duskreach::UI {

using Foundation::RunController;

void ReviveMenuUI::OpenReviveMenu() {
    open_ = true;
    const RunController* run = RunController::Current();
    // Without a current run the line shows 0 and the window still opens.
    revivesShown_ = run ? run->GetRevivesLeft() : 0;
    reviveKey.SetArguments({revivesShown_});
    if (Engine::Text* line = revivesLeftText.get()) line->SetText(reviveKey.GetText());
    fade_.Kill();
    if (Engine::CanvasGroup* window = canvasGroup.get()) {
        window->object().SetActive(true);
        fade_ = Engine::Routines::Start(*this, FadeIn());
    }
    SetButtonsInteractable(true);
    CoverSkillPoints(true);
    Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
}

void ReviveMenuUI::CoverSkillPoints(bool covered) const {
    AssignSkillPointUI* points = uiAssignSkill.get();
    if (!points) return;
    if (covered)
        points->CoverAssignPointButtons();
    else
        points->ShowAssignPointButtons();  // only when points remain
}

void ReviveMenuUI::StartReviveProcess() {
    if (!Answer()) return;
    Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Confirm);
    if (RunController* run = RunController::Current()) run->Revive();
}

void ReviveMenuUI::Quit() {
    if (!Answer()) return;
    Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Cancel);
    if (RunController* run = RunController::Current()) run->GameOver();
}

// The gate of both buttons: the first call clears open_ and returns true; a second press, or one
// after Hide, gets false and changes nothing.
bool ReviveMenuUI::Answer() {
    if (!open_) return false;
    open_ = false;
    SetButtonsInteractable(false);
    fade_.Kill();
    if (canvasGroup) fade_ = Engine::Routines::Start(*this, FadeOut());
    return true;
}

void ReviveMenuUI::Hide() {
    open_ = false;
    // A fade in left running would make the hidden window block raycasts again when it ended.
    fade_.Kill();
    if (Engine::CanvasGroup* window = canvasGroup.get()) window->object().SetActive(false);
    CoverSkillPoints(false);
}

void ReviveMenuUI::SetButtonsInteractable(bool interactable) {
    for (Engine::Button* button : {reviveButton.get(), quitButton.get()})
        if (button) button->SetInteractable(interactable);
}

// Unscaled: the game may be paused behind the window.
Engine::Routine ReviveMenuUI::FadeIn() {
    if (Engine::CanvasGroup* window = canvasGroup.get()) {
        window->blocksRaycasts = false;
        // Starts from 0 even when a killed fade out left the window half visible.
        window->alpha = 0.f;
    }
    co_await Foundation::Utils::FadeCanvasGroup(canvasGroup, fadeInSeconds, 1.f, 0.f, true);
    if (Engine::CanvasGroup* window = canvasGroup.get()) window->blocksRaycasts = true;
}

Engine::Routine ReviveMenuUI::FadeOut() {
    if (Engine::CanvasGroup* window = canvasGroup.get()) window->blocksRaycasts = false;
    co_await Foundation::Utils::FadeCanvasGroup(canvasGroup, fadeOutSeconds, 0.f, -1.f, true);
    // The object stays active until the fade has ended, since it would vanish at once otherwise.
    if (Engine::CanvasGroup* window = canvasGroup.get()) window->object().SetActive(false);
    CoverSkillPoints(false);
}

}  // namespace Duskreach::UI
