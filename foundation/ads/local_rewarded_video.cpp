/*
 * Puts up a countdown panel in place of a video and reports the outcome through the service
 * callbacks. OnCreate builds the panel hidden; Init makes shows possible, and ShowRewardedVideo
 * raises the panel and starts the Countdown routine. A show ends either in Countdown, which
 * reports the reward, or in CloseEarly, which reports a failure; both hide the panel first and
 * report the closing last. The panel's active flag is the only record that a show is running, so
 * availability follows from it.
 */
#include "foundation/ads/local_rewarded_video.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/localization.h"

#include <cmath>

namespace Duskreach::Foundation {

namespace {
std::string Ui(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }
}  // namespace

void LocalRewardedVideo::OnCreate() {
    using Engine::RectTransform;
    Engine::World& world = object().world();
    // Over every scene screen and the ads manager's own blocker.
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "LocalAdCanvas", 110);
    canvas.object().SetParent(&object(), false);
    Engine::Image& shade = Engine::CreatePanel(canvas.object(), "LocalAd", RectTransform::Stretch(),
                                               Engine::Color{0.02f, 0.02f, 0.05f, 0.92f});
    panel = &shade.object().AddComponent<Engine::CanvasGroup>();
    Engine::Image& box = Engine::CreatePanel(shade.object(), "Box", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {1100.f, 520.f}),
                                             Engine::Color{0.12f, 0.16f, 0.22f, 1.f});
    Engine::CreateLabel(box.object(), "Text", RectTransform::At({0.5f, 1.f}, {0.f, -130.f}, {1000.f, 200.f}),
                        {.text = Ui("AdPlaceholder"), .fontSize = 34.f});
    countdownText = &Engine::CreateLabel(box.object(), "Countdown", RectTransform::At({0.5f, 0.5f}, {0.f, -20.f}, {300.f, 110.f}),
                                         {.fontSize = 80.f, .color = {1.f, 0.8f, 0.25f, 1.f}});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.3f, 0.22f, 0.22f, 1.f};
    style.fontSize = 30.f;
    closeButton = &Engine::CreateButton(box.object(), "Close", RectTransform::At({0.5f, 0.f}, {0.f, 70.f}, {380.f, 80.f}),
                                        Ui("AdCloseEarly"), style);
    // The listeners hold a handle and look the component up at each press, so a press after the
    // component is gone does nothing.
    Engine::Handle<LocalRewardedVideo> self = this;
    closeButton->onClick.AddListener([self] {
        if (LocalRewardedVideo* s = self.get()) s->CloseEarly();
    });
    Engine::FocusScope& keys = shade.object().AddComponent<Engine::FocusScope>();
    keys.firstFocus = closeButton.get();
    keys.onCancel = [self] {
        if (LocalRewardedVideo* s = self.get()) s->CloseEarly();
    };
    // Must start inactive: showing() reads this flag, and a visible panel would count as a running
    // show and make every request fail.
    shade.object().SetActive(false);
}

// Both callbacks run inside this call, so they have to be set beforehand. The flag is raised
// first, so a callback that asks for availability already gets true.
void LocalRewardedVideo::Init(const std::string&) {
    initialized = true;
    if (onInitializationCompleted) onInitializationCompleted();
    if (onAdAvailable) onAdAvailable();
}

bool LocalRewardedVideo::showing() const {
    const Engine::CanvasGroup* group = panel.get();
    return group && group->object().activeSelf();
}

// Before Init or during a running show the request fails inside this call, with neither an opened
// nor a closed callback, and the running show goes on untouched.
void LocalRewardedVideo::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) {
        if (onAdShowFailed) onAdShowFailed("No video is ready.");
        return;
    }
    if (Engine::CanvasGroup* group = panel.get()) {
        group->alpha = 1.f;
        group->object().SetActive(true);
    }
    // Reported before the routine starts, so the opening comes ahead of the reward even with a
    // countdown of zero seconds.
    if (onAdOpened) onAdOpened();
    countdown_ = Engine::Routines::Start(*this, Countdown(this, placement), {.segment = Engine::RoutineSegment::Unscaled});
}

Engine::Routine LocalRewardedVideo::Countdown(Engine::Handle<LocalRewardedVideo> self, std::string placement) {
    float left = self ? self->countdownSeconds : 0.f;
    while (left > 0.f) {
        // Rounded up, so the text never shows 0: with 3 seconds and frames of half a second it
        // reads 3, 3, 2, 2, 1, 1 and then the loop ends.
        if (Engine::Text* text = self ? self->countdownText.get() : nullptr)
            text->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        co_await Engine::NextFrame();
        // The component may have been destroyed during the wait, so the handle is tested before
        // each use after it.
        if (!self) co_return;
        left -= Engine::Time::unscaledDeltaTime();
    }
    LocalRewardedVideo* s = self.get();
    if (!s) co_return;
    // The panel goes down before the callbacks, so that code run by them finds the service
    // available again.
    s->Finish();
    if (s->onAdRewarded) s->onAdRewarded(placement);
    if (s->onAdClosed) s->onAdClosed();
}

void LocalRewardedVideo::CloseEarly() {
    if (!showing()) return;
    // Stops the routine before anything is reported; otherwise it would run on and grant the
    // reward for a show that has failed.
    countdown_.Kill();
    Finish();
    if (onAdShowFailed) onAdShowFailed("The video was closed before its end.");
    if (onAdClosed) onAdClosed();
}

void LocalRewardedVideo::Finish() {
    if (Engine::CanvasGroup* group = panel.get()) group->object().SetActive(false);
}

}  // namespace Duskreach::Foundation
