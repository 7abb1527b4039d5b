/*
 * Shows a button for whatever the player stands by and turns a click, key or gamepad press into
 * one use of it. OnInteraction sets or clears the current target. All three inputs end in
 * Interact, which locks the button, calls the target and unlocks at once if no screen was
 * announced; otherwise the next OnHideHUD unlocks it. BuildInteractableUI sets the button after
 * adding the component, so the click listener waits for OnStart.
 */
#include "ui/interactable_ui.h"
#include "ui/pause_menu_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/i_interactable.h"
#include "foundation/shared/settings.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

// The button's own group, looked up once the button is known (a scene built in code gives it late).
Engine::CanvasGroup* InteractableUI::Group() {
    // Cached after the first hit. While there is no button this gives null and the next call tries
    // again, so callers check the result.
    if (!canvasGroup_)
        if (Engine::Button* b = interactButton.get()) canvasGroup_ = b->object().GetComponent<Engine::CanvasGroup>();
    return canvasGroup_.get();
}

void InteractableUI::OnEnable() {
    Keep(GameStaticEvents::OnInteraction.Subscribe(this, &InteractableUI::HandleInteraction));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &InteractableUI::HandleGameEvent));
    // A close of any group unlocks the button, not just that of the screen it opened.
    Keep(GameStaticEvents::OnHideHUD.Subscribe([this](HudCategory) { SetButtonEnabled(true); }));
    Keep(GameStaticEvents::OnShowHUD.Subscribe([this](HudCategory) { screenOpened_ = true; }));
}

void InteractableUI::OnStart() {
    if (Engine::Button* b = interactButton.get()) b->onClick.AddListener([this] { Interact(); });
    SetNonInteractable();
}

void InteractableUI::Tick() {
    const auto* input = object().world().FindService<Engine::InputService>();
    // Nothing is used behind the pause panel.
    if (!input || !interactable_ || PauseMenuUI::AnyShown()) return;
    if (input->GetKeyDown(kKey) || input->WasPressedThisFrame(Engine::DeviceKind::Gamepad, kPadButton)) Interact();
}

// A null interactable means that nothing is in reach any more.
void InteractableUI::HandleInteraction(Foundation::NPCType, IInteractable* interactable) {
    if (!interactable) {
        SetNonInteractable();
        return;
    }
    interactable_ = interactable;
    if (Engine::Text* icon = interactableIcon.get())
        icon->SetText(Engine::Localization::GetString("UI_Strings", "Interact") + ": " + interactable->GetInteractableSprite());
    SetButtonEnabled(true);
    if (Engine::CanvasGroup* g = Group()) {
        g->alpha = 1.f;
        g->blocksRaycasts = true;
    }
}

void InteractableUI::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::characterInstantiated) Engine::Routines::Start(*this, ClearSoon());
}

// A target announced during the 0.1 s wait is dropped as well.
Engine::Routine InteractableUI::ClearSoon() {
    co_await Engine::WaitSeconds(0.1f);
    SetNonInteractable();
}

void InteractableUI::SetNonInteractable() {
    // Clearing the target is what stops the keys, since Tick does not look at the group's alpha.
    interactable_ = nullptr;
    if (Engine::CanvasGroup* g = Group()) {
        g->alpha = 0.f;
        g->blocksRaycasts = false;
    }
}

void InteractableUI::SetButtonEnabled(bool on) {
    // Tick reaches Interact without going through the button widget, so the lock is kept here too;
    // the widget's own state would not hold back the keys.
    buttonEnabled_ = on;
    if (Engine::Button* b = interactButton.get()) b->SetInteractable(on);
}

void InteractableUI::Interact() {
    if (!interactable_ || !buttonEnabled_) return;
    SetButtonEnabled(false);
    // Must be reset before the call: a target that opens a screen raises OnShowHUD inside it, the
    // handler sets the flag, and the check below then keeps the lock.
    screenOpened_ = false;
    interactable_->Interact();
    // A porter or a class change opens no screen, so no close will come to enable it again.
    if (!screenOpened_) SetButtonEnabled(true);
}

InteractableUI& BuildInteractableUI(Engine::Object& root) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(root.world(), "InteractCanvas", 5);
    canvas.object().SetParent(&root, false);
    Engine::Object& ui = canvas.object();
    ui.AddComponent<Engine::CanvasGroup>();
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.12f, 0.1f, 0.2f, 0.92f};
    style.fontSize = 34.f;
    Engine::Button& button = Engine::CreateButton(ui, "InteractButton", Engine::RectTransform::At({0.5f, 0.f}, {0.f, 120.f}, {720.f, 84.f}), "", style);
    // Its own group: the switcher fades the canvas's group when a screen opens.
    button.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});
    auto& interact = ui.AddComponent<InteractableUI>();
    interact.interactButton = &button;
    interact.interactableIcon = button.object().GetComponentInChildren<Engine::Text>();
    return interact;
}

}  // namespace Duskreach::UI
