/*
 * Routes game-wide events to HUD screens, a commands group and message windows. Displayable
 * elements are collected and activated at creation and hidden in OnStart; later events show the
 * screens of a category and fade the commands out, or fade the commands back in. A message request
 * resets the windows, then fills and shows those of its type, and CloseMessages fades their group
 * out before hiding them. Commands and messages each have their own routine handle, whose old fade
 * is killed before a new one starts.
 */
#include "ui/hud_display_manager.h"

#include "engine/canvas/canvas.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "ui/i_hud_displayable.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

namespace {

// Fades run on unscaled time, so they progress even while game time is slowed or stopped.
constexpr Engine::RoutineOptions kUnscaled{.segment = Engine::RoutineSegment::Unscaled};

}  // namespace

void HUDisplayManager::OnCreate() {
    Foundation::Singleton<HUDisplayManager>::OnCreate();
    InitializeHUDs();
}

void HUDisplayManager::InitializeHUDs() {
    for (const Engine::ObjectHandle& element : hudElements) {
        Engine::Object* object = element.get();
        // Elements without the displayable interface are left out and keep the active state they
        // had.
        if (!object || !object->GetComponent<IHUDisplayable>()) continue;
        _hudDisplayables.push_back(element);
        object->SetActive(true);  // so that the screen sets itself up
    }
}

void HUDisplayManager::OnEnable() {
    Keep(GameStaticEvents::OnRequestMessage.Subscribe(this, &HUDisplayManager::GameStaticEvents_OnRequestMessageEvent));
    Keep(GameStaticEvents::OnShowHUD.Subscribe(this, &HUDisplayManager::ShowHUD));
    Keep(GameStaticEvents::OnHideHUD.Subscribe(this, &HUDisplayManager::ShowCommandsHUD));
}

void HUDisplayManager::OnStart() {
    if (Engine::CanvasGroup* messages = messagesCanvasGroup.get()) {
        messages->alpha = 0.f;
        messages->blocksRaycasts = false;
    }
    ResetMessageWindows();
    // Hiding waits until here because InitializeHUDs activated the screens so that they could set
    // themselves up.
    for (std::size_t i = 0; i < _hudDisplayables.size(); ++i)
        if (IHUDisplayable* screen = Screen(i)) screen->Hide();
}

// The index must be below the size of _hudDisplayables. An element destroyed since it was
// collected gives nullptr, so callers test the result.
IHUDisplayable* HUDisplayManager::Screen(std::size_t index) const {
    Engine::Object* object = _hudDisplayables[index].get();
    return object ? object->GetComponent<IHUDisplayable>() : nullptr;
}

void HUDisplayManager::FadeCommands(float alpha) {
    commandsFade_.Kill();
    if (!commandsCanvasGroup) return;
    commandsFade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(commandsCanvasGroup, kFadeSeconds, alpha),
                                            kUnscaled);
}

void HUDisplayManager::ShowHUD(HudCategory category) {
    // The loop does not stop at a match, so screens sharing a category are all shown. Screens of
    // other categories are not hidden here.
    for (std::size_t i = 0; i < _hudDisplayables.size(); ++i)
        if (IHUDisplayable* screen = Screen(i); screen && screen->GetCategory() == category) screen->Show();
    FadeCommands(0.f);
}

// Only brings the commands back: the category is ignored and no screen is hidden here.
void HUDisplayManager::ShowCommandsHUD(HudCategory) { FadeCommands(1.f); }

void HUDisplayManager::GameStaticEvents_OnRequestMessageEvent(Meta::RequestType type, const std::string& message) {
    // Returns before anything is killed or reset, so a popup request leaves an open message and
    // its fade as they are.
    if (type == Meta::RequestType::PopupMessage) return;
    // A close still fading would end by hiding the new windows.
    messagesFade_.Kill();
    ResetMessageWindows();
    Engine::CanvasGroup* messages = messagesCanvasGroup.get();
    for (const auto& handle : requestMessages) {
        RequestMessageUI* window = handle.get();
        if (!window || window->requestType != type) continue;
        window->SetMessage(message);
        // Input is switched on before the fade starts, so the window can be used while it is still
        // appearing.
        if (messages) {
            messages->blocksRaycasts = true;
            messages->interactable = true;
        }
        window->object().SetActive(true);
    }
    if (messages)
        messagesFade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(messagesCanvasGroup, kFadeSeconds, 1.f),
                                                kUnscaled);
}

void HUDisplayManager::ResetMessageWindows() {
    for (const auto& handle : requestMessages)
        if (RequestMessageUI* window = handle.get()) window->object().SetActive(false);
}

void HUDisplayManager::CloseMessages() {
    messagesFade_.Kill();
    messagesFade_ = Engine::Routines::Start(*this, FadeOutMessages(this), kUnscaled);
}

bool HUDisplayManager::MessagesOpen() const {
    const Engine::CanvasGroup* messages = messagesCanvasGroup.get();
    // FadeOutMessages clears blocksRaycasts at its start, so messages count as closed while they
    // are still fading. Without a group, the windows' active state alone decides.
    if (messages && !messages->blocksRaycasts) return false;
    for (const auto& handle : requestMessages)
        if (const RequestMessageUI* window = handle.get(); window && window->object().activeSelf()) return true;
    return false;
}

Engine::Routine HUDisplayManager::FadeOutMessages(Engine::Handle<HUDisplayManager> self) {
    if (Engine::CanvasGroup* messages = self->messagesCanvasGroup.get()) {
        messages->blocksRaycasts = false;
        messages->interactable = false;
    }
    co_await Foundation::Utils::FadeCanvasGroup(self->messagesCanvasGroup, kFadeSeconds, 0.f);
    // The manager may be destroyed during the fade, hence the test. The windows are deactivated
    // only now so that they stay visible while the alpha falls.
    if (self) self->ResetMessageWindows();
}

}  // namespace Duskreach::UI
