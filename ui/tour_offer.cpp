/*
 * Asks a question with two buttons and passes on the answer. Show wires the buttons and fades the
 * panel in; an answer goes through Hide, which unhooks them, shuts off input and starts the fade
 * out, before the chosen callback runs. Both fades share one handle, so a new one replaces the one
 * under way.
 */
#include "ui/tour_offer.h"

#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/utils.h"

namespace Duskreach::UI {

bool TourOffer::shown() const { return canvasGroup && canvasGroup->object().activeSelf() && canvasGroup->interactable; }

void TourOffer::Show(Engine::Component& owner, const std::string& question, std::function<void()> follow,
                     std::function<void()> skip) {
    Engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    if (Engine::Text* line = text.get()) line->SetText(question);
    group->object().SetActive(true);
    group->alpha = 0.f;
    group->interactable = true;
    group->blocksRaycasts = true;
    fade_.Kill();
    fade_ = Engine::Routines::Start(owner, Foundation::Utils::FadeCanvasGroup(canvasGroup, 0.25f, 1.f));
    Engine::Handle<Engine::Component> self(&owner);
    auto answer = [this, self](std::function<void()> chosen) {
        // The handle tells whether the owner still exists; the offer itself is held by plain
        // pointer and must outlive these listeners.
        return [this, self, chosen] {
            if (!self) return;
            // Hiding first makes shown() false, so the callback may put up the next question at
            // once; that Show kills this fade before it can deactivate the panel.
            Hide(*self);
            if (chosen) chosen();
        };
    };
    for (Engine::Button* button : {followButton.get(), skipButton.get()})
        if (button) button->onClick.RemoveAllListeners();
    if (Engine::Button* button = followButton.get()) button->onClick.AddListener(answer(std::move(follow)));
    if (Engine::Button* button = skipButton.get()) button->onClick.AddListener(answer(std::move(skip)));
}

void TourOffer::Hide(Engine::Component& owner) {
    for (Engine::Button* button : {followButton.get(), skipButton.get()})
        if (button) button->onClick.RemoveAllListeners();
    Engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    // Its input goes at once; the look fades.
    group->interactable = false;
    group->blocksRaycasts = false;
    fade_.Kill();
    // The group comes in as a parameter because the coroutine's frame keeps parameters, while
    // captures would go with the temporary lambda.
    fade_ = Engine::Routines::Start(owner, [](Engine::Handle<Engine::CanvasGroup> g) -> Engine::Routine {
        co_await Foundation::Utils::FadeCanvasGroup(g, 0.25f, 0.f);
        if (g) g->object().SetActive(false);
    }(canvasGroup));
}

}  // namespace Duskreach::UI
