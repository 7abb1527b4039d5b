/*
 * Builds a popup in code and shows one message at a time on it. Requests of the popup kind reach
 * PopupMessage, which sets the text and fades the group in; the close button fades it out and
 * deactivates it. Both directions share fade_ and kill the running fade before starting their own,
 * so an opening and a closing never work on the group together.
 */
#include "meta/message_popup_manager.h"

#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "meta/save_problem_notice.h"

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

void MessagePopupManager::OnInstanceCreate() {
    Build();
    // The widgets have to exist by now. The group's active flag is also what isShowing reads, so
    // it must be off until the first message.
    if (Engine::CanvasGroup* group = messageCanvGr.get()) group->object().SetActive(false);
    // Troubles with the save come to the player through this popup, in every scene.
    SaveProblemNotice::Instance();
}

// OnCreate has made the instance in charge by now; a duplicate never listens.
void MessagePopupManager::OnEnable() {
    if (isDuplicate() || TryInstance() != this) return;
    Keep(GameStaticEvents::OnRequestMessage.Subscribe(this, &MessagePopupManager::OnRequestMessageHandler));
}

void MessagePopupManager::Build() {
    using Engine::RectTransform;
    Engine::World& world = object().world();
    // Above every scene's own screens.
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "MessagePopupCanvas", 100);
    // As a child of this object the canvas shares its life and does not go with a scene.
    canvas.object().SetParent(&object(), false);
    Engine::Image& shade = Engine::CreatePanel(canvas.object(), "MessagePopup", RectTransform::Stretch(),
                                               Engine::Color{0.f, 0.f, 0.f, 0.55f});
    // Sits on the shade, the parent of the box, so one alpha and one input switch cover the text
    // and the button too.
    messageCanvGr = &shade.object().AddComponent<Engine::CanvasGroup>();
    Engine::Image& box = Engine::CreatePanel(shade.object(), "Box", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 420.f}),
                                             Engine::Color{0.13f, 0.11f, 0.21f, 0.98f});
    messageText = &Engine::CreateLabel(box.object(), "Text", RectTransform::At({0.5f, 1.f}, {0.f, -140.f}, {900.f, 220.f}),
                                       {.fontSize = 36.f});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.22f, 0.19f, 0.36f, 1.f};
    style.fontSize = 34.f;
    closeButton = &Engine::CreateButton(box.object(), "Close", RectTransform::At({0.5f, 0.f}, {0.f, 80.f}, {300.f, 84.f}),
                                        Engine::Localization::GetString("UI_Strings", "Close"), style);
    closeButton->onClick.AddListener([this] { CloseMessage(); });
}

void MessagePopupManager::OnRequestMessageHandler(RequestType type, const std::string& message) {
    if (type == RequestType::PopupMessage) PopupMessage(message);
}

void MessagePopupManager::PopupMessage(const std::string& message) {
    Engine::CanvasGroup* group = messageCanvGr.get();
    if (Engine::Text* text = messageText.get()) text->SetText(message);
    if (!group) return;
    fade_.Kill();
    // A finished closing leaves the object inactive and its raycasts off, so both are restored
    // before the fade begins.
    group->object().SetActive(true);
    group->blocksRaycasts = true;
    group->interactable = true;
    fade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(messageCanvGr, kFadeSeconds, 1.f, 0.f, true));
}

void MessagePopupManager::CloseMessage() {
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, FadeOutCanvasGroup(messageCanvGr, kFadeSeconds));
}

Engine::Routine MessagePopupManager::FadeOutCanvasGroup(Engine::Handle<Engine::CanvasGroup> group, float seconds) {
    // Input goes first, so a second click on the button cannot restart the fade.
    if (Engine::CanvasGroup* g = group.get()) g->blocksRaycasts = false;
    co_await Foundation::Utils::FadeCanvasGroup(group, seconds, 0.f, -1.f, true);
    // Reached only if the fade was not killed. A message that arrives during the closing stops
    // this routine, and the popup stays active.
    if (Engine::CanvasGroup* g = group.get()) g->object().SetActive(false);
}

bool MessagePopupManager::isShowing() const {
    const Engine::CanvasGroup* group = messageCanvGr.get();
    // Still true while the popup fades out, as the flag falls only at the end.
    return group && group->object().activeSelf();
}

}  // namespace Duskreach::Meta
