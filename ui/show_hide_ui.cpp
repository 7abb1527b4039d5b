/*
 * Switches one window object on and off, with an optional fade of its canvas group. Show and Hide
 * share one fade routine and stop the running one first, so two fades never work on the same
 * alpha. Without a canvas group both fall back to the immediate switch.
 */
#include "ui/show_hide_ui.h"

#include "engine/canvas/canvas.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

void ShowHideUI::OnCreate() { FindCanvasGroup(); }

// Also when the window is given after creation, as a scene built in code does.
void ShowHideUI::FindCanvasGroup() {
    // A group once found is kept; while there is none, each Show or Hide looks again.
    if (_canvasGroup) return;
    if (Engine::Object* window = toggleWindow.get()) _canvasGroup = window->GetComponent<Engine::CanvasGroup>();
}

void ShowHideUI::OnStart() {
    if (Engine::Object* window = toggleWindow.get()) window->SetActive(startActive);
}

void ShowHideUI::Show() {
    Engine::Object* window = toggleWindow.get();
    if (!window) return;
    FindCanvasGroup();
    fade_.Kill();
    // The window is activated before the fade so that the rising alpha is visible.
    window->SetActive(true);
    if (fadeWindow && _canvasGroup)
        fade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(_canvasGroup, kFadeSeconds, 1.f),
                                       {.segment = Engine::RoutineSegment::Unscaled});
}

void ShowHideUI::Hide() {
    FindCanvasGroup();
    fade_.Kill();
    if (fadeWindow && _canvasGroup) {
        fade_ = Engine::Routines::Start(*this, FadeOut(this), {.segment = Engine::RoutineSegment::Unscaled});
        return;
    }
    GameStaticEvents::InvokeHideHUD(hudCategory);
    if (Engine::Object* window = toggleWindow.get()) window->SetActive(false);
}

// Goes by the window's own active flag, so changes made elsewhere count too. A missing window
// leads to Show, which returns at once.
void ShowHideUI::Toggle() {
    const Engine::Object* window = toggleWindow.get();
    if (window && window->activeSelf())
        Hide();
    else
        Show();
}

Engine::Routine ShowHideUI::FadeOut(Engine::Handle<ShowHideUI> self) {
    co_await Foundation::Utils::FadeCanvasGroup(self->_canvasGroup, kFadeSeconds, 0.f);
    // The component may have been destroyed while the fade was awaited, so the handle is tested
    // before its members are read.
    if (!self) co_return;
    GameStaticEvents::InvokeHideHUD(self->hudCategory);
    if (Engine::Object* window = self->toggleWindow.get()) window->SetActive(false);
}

}  // namespace Duskreach::UI
