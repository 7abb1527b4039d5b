#pragma once
// The revive window of the run: it opens when the player falls with revives left, shows how many
// are left and offers to revive or to give up. It fades in before it takes taps, each button
// works once per opening, and it fades out after the choice.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/text/localization.h"

namespace Duskreach::Engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class AssignSkillPointUI;

class ReviveMenuUI : public Engine::Component {
public:
    // The skill-point buttons, covered while the window is up.
    Engine::Handle<AssignSkillPointUI> uiAssignSkill;
    // The window (its object is shown and hidden), its buttons and the revives line.
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Engine::Handle<Engine::Button> reviveButton;
    Engine::Handle<Engine::Button> quitButton;
    Engine::Handle<Engine::Text> revivesLeftText;
    // One argument: the revives left when the window opens.
    Engine::LocalizedString reviveKey{"UI_Strings", "ReviveRevivesLeft"};
    float fadeInSeconds = 1.f;
    float fadeOutSeconds = 0.25f;

    // From the opening until a button was used.
    bool isOpen() const { return open_; }
    // The revives left as shown (the death is not counted yet when the window opens).
    int revivesShown() const { return revivesShown_; }

    void OpenReviveMenu();
    // The buttons: revive, or give up and lose the run.
    void StartReviveProcess();
    void Quit();
    // Direct presses of the two buttons, for callers without a pointer.
    void ReviveButton() { StartReviveProcess(); }
    void QuitButton() { Quit(); }
    // Gone at once, without a choice (the run ended another way).
    void Hide();

private:
    Engine::Routine FadeIn();
    Engine::Routine FadeOut();
    bool Answer();
    void CoverSkillPoints(bool covered) const;
    void SetButtonsInteractable(bool interactable);

    bool open_ = false;
    int revivesShown_ = 0;
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::UI
