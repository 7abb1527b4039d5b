/*
 * Asks the player once for advertisement consent, then starts the rewarded video service and
 * passes its results to whoever requested a video. ConfigureAdSettings opens the consent window
 * when no answer is stored, waits for one, and only then installs the service callbacks and calls
 * Init. ShowRewardedVideo stores a success and a failure callback; Rewarded or ShowFailed empties
 * both before calling one. Opening and closing events pause and resume the game. Routines and
 * callbacks hold a handle to the manager and look it up again after each wait, because it may be
 * gone by then.
 */
#include "foundation/ads/ads_manager.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/preferences.h"
#include "engine/text/localization.h"
#include "foundation/ads/local_rewarded_video.h"
#include "foundation/audio/music_manager.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Foundation {

namespace {
// Looked up at each call, so the result is in the language selected at that moment.
std::string Ui(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }
}  // namespace

// The widgets must exist before they can be hidden here or relabelled later. Game events are
// subscribed to now, ahead of OnStart, so that an early "UIAtlasLoaded" is not missed.
void AdsManager::OnInstanceCreate() {
    Build();
    for (Engine::CanvasGroup* group : {dataConsentCanvGr.get(), blockerCanvGr.get(), messageCanvGr.get()})
        if (group) group->object().SetActive(false);
    listening_ += GameStaticEvents::OnGameEvent.Subscribe(this, &AdsManager::OnGameEventHandler);
    // Built before a first start has settled its language: the texts follow every change.
    listening_ += Engine::Localization::LocaleChanged().Subscribe(this, &AdsManager::Relabel);
}

// Each text is found through its widget, and a widget that no longer exists is skipped. The
// message text is left out, because its words come from the caller of PopupMessage.
void AdsManager::Relabel(const Engine::Locale&) {
    auto set = [](Engine::Component* widget, const char* key) {
        if (Engine::Text* label = widget ? widget->object().GetComponentInChildren<Engine::Text>(true) : nullptr)
            label->SetText(Ui(key));
    };
    set(consentQuestion_.get(), "AdsConsentQuestion");
    set(acceptToggle.get(), "AdsConsentAccept");
    set(consentButton.get(), "Confirm");
    set(messageCloseButton.get(), "Close");
}

// The service's callbacks are emptied as well, so it keeps no functions that were made for this
// manager.
void AdsManager::OnInstanceDestroy() {
    UnsubscribeRewardedVideoEvents();
    listening_ = {};
}

void AdsManager::OnStart() {
    // A duplicate stops here, or it would create a second service and could open a second consent
    // window.
    if (isDuplicate()) return;
    // A service assigned beforehand is kept; the local one is created only when there is none.
    if (!service) service = &object().world().CreateObject("LocalRewardedVideo", &object()).AddComponent<LocalRewardedVideo>();
    // Runs on unscaled time, as do the fades, because PauseGameForAd sets the time scale to zero.
    configure_ = Engine::Routines::Start(*this, ConfigureAdSettings(this), {.segment = Engine::RoutineSegment::Unscaled});
}

// Creates one canvas with the blocker, the consent window and the message box. The button handlers
// only forward to methods of this class, so the behaviour can be changed there without touching
// the layout.
void AdsManager::Build() {
    using Engine::RectTransform;
    Engine::World& world = object().world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "AdsCanvas", 105);
    canvas.object().SetParent(&object(), false);
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.22f, 0.19f, 0.36f, 1.f};
    style.fontSize = 32.f;

    Engine::Image& blocker = Engine::CreatePanel(canvas.object(), "Blocker", RectTransform::Stretch(),
                                                 Engine::Color{0.f, 0.f, 0.f, 0.6f});
    blockerCanvGr = &blocker.object().AddComponent<Engine::CanvasGroup>();

    // The consent window.
    Engine::Image& consent = Engine::CreatePanel(canvas.object(), "DataConsent", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {1200.f, 560.f}),
                                                 Engine::Color{0.12f, 0.11f, 0.2f, 1.f});
    dataConsentCanvGr = &consent.object().AddComponent<Engine::CanvasGroup>();
    consentQuestion_ = &Engine::CreateLabel(consent.object(), "Question", RectTransform::At({0.5f, 1.f}, {0.f, -150.f}, {1100.f, 240.f}),
                                            {.text = Ui("AdsConsentQuestion"), .fontSize = 32.f});
    acceptToggle = &Engine::CreateToggle(consent.object(), "Accept", RectTransform::At({0.5f, 0.5f}, {0.f, -60.f}, {700.f, 70.f}),
                                         Ui("AdsConsentAccept"), false, style);
    consentButton = &Engine::CreateButton(consent.object(), "Confirm", RectTransform::At({0.5f, 0.f}, {0.f, 80.f}, {320.f, 84.f}),
                                          Ui("Confirm"), style);
    // The buttons keep their handlers for as long as they live, so these capture a handle and do
    // nothing once the manager is gone.
    Engine::Handle<AdsManager> self = this;
    consentButton->onClick.AddListener([self] {
        if (AdsManager* s = self.get()) s->OnConsentButtonClicked();
    });
    // No cancel action is set here, unlike in the message box: the player leaves this window
    // through its button, which stores an answer.
    Engine::FocusScope& consentKeys = consent.object().AddComponent<Engine::FocusScope>();
    consentKeys.firstFocus = acceptToggle.get();

    // The message box for failed videos.
    Engine::Image& box = Engine::CreatePanel(canvas.object(), "AdMessage", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 400.f}),
                                             Engine::Color{0.13f, 0.11f, 0.21f, 0.98f});
    messageCanvGr = &box.object().AddComponent<Engine::CanvasGroup>();
    // Created without text; PopupMessage fills it before showing the box.
    messageText = &Engine::CreateLabel(box.object(), "Text", RectTransform::At({0.5f, 1.f}, {0.f, -130.f}, {900.f, 200.f}),
                                       {.fontSize = 34.f});
    messageCloseButton = &Engine::CreateButton(box.object(), "Close", RectTransform::At({0.5f, 0.f}, {0.f, 80.f}, {300.f, 84.f}),
                                               Ui("Close"), style);
    messageCloseButton->onClick.AddListener([self] {
        if (AdsManager* s = self.get()) s->CloseMessage();
    });
    Engine::FocusScope& messageKeys = box.object().AddComponent<Engine::FocusScope>();
    messageKeys.firstFocus = messageCloseButton.get();
    // Cancelling does the same as pressing the close button.
    messageKeys.onCancel = [self] {
        if (AdsManager* s = self.get()) s->CloseMessage();
    };
}

// Takes a handle instead of relying on this, since the manager can be destroyed while the routine
// is suspended.
Engine::Routine AdsManager::ConfigureAdSettings(Engine::Handle<AdsManager> self) {
    if (Engine::Preferences::GetInt(HAS_SET_CONSENT_KEY, 0) != 1 && self)
        Engine::Routines::Start(*self, PopupDataConsentWindow(self), {.segment = Engine::RoutineSegment::Unscaled});
    // Waits for the stored answer, not for the window. A player who answered in an earlier session
    // passes straight through, and a refusal ends the wait just as an acceptance does.
    co_await Engine::WaitUntil([] { return Engine::Preferences::GetInt(HAS_SET_CONSENT_KEY, 0) == 1; });
    AdsManager* s = self.get();
    if (!s || !s->service) co_return;
    s->service->SetMetaData("do_not_sell", "true");
    s->service->SetMetaData("is_child_directed", "false");
    s->service->SetMetaData("Meta_Mixed_Audience", "true");
    s->service->SetUserId(APP_USER_ID);
    s->service->onInitializationCompleted = [] { Engine::Log::Info("Initialization completed successfully."); };
    // Handlers and consent are in place before Init, so a service that reports back during Init
    // finds them set.
    s->SubscribeRewardedVideoEvents();
    s->service->SetConsent(Engine::Preferences::GetInt(CONSENT_KEY, 0) == 1);
    s->serviceStarted_ = true;
    s->service->Init(s->appKey);
}

Engine::Routine AdsManager::PopupDataConsentWindow(Engine::Handle<AdsManager> self) {
    // The first test ends the wait when the manager is destroyed; without it the condition would
    // go through a handle that leads nowhere.
    co_await Engine::WaitUntil([self] { return !self || self->uiAtlasLoaded; });
    AdsManager* s = self.get();
    if (!s) co_return;
    s->ActivateBlocker();
    Engine::CanvasGroup* window = s->dataConsentCanvGr.get();
    if (!window) co_return;
    // Input stays off during the fade-in, so an early press cannot count as an answer. It is
    // turned on afterwards through a fresh lookup, as the window may have gone during the fade.
    window->interactable = false;
    window->object().SetActive(true);
    co_await Utils::FadeCanvasGroup(s->dataConsentCanvGr, kFadeSeconds, 1.f, 0.f, true);
    if (Engine::CanvasGroup* w = self ? self->dataConsentCanvGr.get() : nullptr) {
        w->interactable = true;
        w->blocksRaycasts = true;
    }
}

void AdsManager::OnConsentButtonClicked() {
    const bool accepted = acceptToggle && acceptToggle->isOn();
    if (Engine::CanvasGroup* window = dataConsentCanvGr.get()) {
        // Turned off at once, so a second press during the fade-out cannot submit another answer.
        window->interactable = false;
        window->blocksRaycasts = false;
        Engine::Routines::Start(*this, FadeOutCanvasGroup(dataConsentCanvGr, kFadeSeconds), {.segment = Engine::RoutineSegment::Unscaled});
    }
    FadeOutBlocker();
    // Two keys tell a refusal from a question never asked: accepting stores 1 and 1, refusing
    // stores 1 and 0, and before any answer both read as 0. A refusal is thus remembered and the
    // window does not return.
    Engine::Preferences::SetInt(HAS_SET_CONSENT_KEY, 1);
    Engine::Preferences::SetInt(CONSENT_KEY, accepted ? 1 : 0);
    if (!Engine::Preferences::Save()) Engine::Log::Error("The advertisement consent could not be saved.");
    // On the first answer this class does not yet listen to the event, and ConfigureAdSettings
    // passes the consent on after its wait. Later changes reach the service through
    // OnSettingsToggledHandler.
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::AdsDataConsent, accepted);
}

// Stays true during the fade-out, since the window is deactivated only when the fade has ended.
bool AdsManager::consentWindowShown() const {
    const Engine::CanvasGroup* window = dataConsentCanvGr.get();
    return window && window->object().activeSelf();
}

bool AdsManager::messageShown() const {
    const Engine::CanvasGroup* box = messageCanvGr.get();
    return box && box->object().activeSelf();
}

void AdsManager::ShowRewardedVideo(const std::string& placementId, std::function<void()> onSuccess,
                                   std::function<void()> onFailure) {
    // Stored before the service is called, because it may answer within that call. When no video
    // can be shown, onFailure runs before this method returns.
    onRewardGranted_ = std::move(onSuccess);
    onRewardFailed_ = std::move(onFailure);
    if (serviceStarted_ && service && service->IsRewardedVideoAvailable()) {
        service->ShowRewardedVideo(placementId);
        // A service that answered at once has already cleared the callbacks.
        if (onRewardGranted_ || onRewardFailed_) ActivateBlocker();
        return;
    }
    Engine::Log::Error("Rewarded video is not available.");
    // Moved to a local and cleared before the call, so a callback that requests another video does
    // not have its new pair wiped afterwards. The explicit null matters because a moved-from
    // std::function is not guaranteed to be empty.
    std::function<void()> failed = std::move(onRewardFailed_);
    onRewardGranted_ = nullptr;
    onRewardFailed_ = nullptr;
    if (failed) failed();
}

void AdsManager::ActivateBlocker() {
    Engine::CanvasGroup* blocker = blockerCanvGr.get();
    if (!blocker) return;
    blocker->object().SetActive(true);
    // Blocks clicks from the start of the fade, not only once the blocker is fully visible.
    blocker->blocksRaycasts = true;
    Engine::Routines::Start(*this, Utils::FadeCanvasGroup(blockerCanvGr, kFadeSeconds, 1.f, -1.f, true),
                            {.segment = Engine::RoutineSegment::Unscaled});
}

// Does nothing when the blocker is not active, for example when a service fails at once and
// ShowRewardedVideo never raised it. Both the reward and the closing of a video come here, so it
// has to bear repeated calls.
void AdsManager::FadeOutBlocker() {
    if (Engine::CanvasGroup* blocker = blockerCanvGr.get(); blocker && blocker->object().activeSelf())
        Engine::Routines::Start(*this, FadeOutCanvasGroup(blockerCanvGr, kFadeSeconds), {.segment = Engine::RoutineSegment::Unscaled});
}

void AdsManager::PopupMessage(const std::string& message) {
    if (Engine::Text* text = messageText.get()) text->SetText(message);
    Engine::CanvasGroup* box = messageCanvGr.get();
    if (!box) return;
    // A fade-out still running from CloseMessage would go on to deactivate the box that is being
    // reopened here.
    messageFade_.Kill();
    box->object().SetActive(true);
    box->interactable = true;
    box->blocksRaycasts = true;
    messageFade_ = Engine::Routines::Start(*this, Utils::FadeCanvasGroup(messageCanvGr, kFadeSeconds, 1.f, 0.f, true),
                                           {.segment = Engine::RoutineSegment::Unscaled});
}

void AdsManager::CloseMessage() {
    // Ends a fade-in that is still running, so that two fades do not drive the same group in
    // opposite directions.
    messageFade_.Kill();
    messageFade_ = Engine::Routines::Start(*this, FadeOutCanvasGroup(messageCanvGr, kFadeSeconds),
                                           {.segment = Engine::RoutineSegment::Unscaled});
}

// Clicks pass through as soon as the fade starts, while the object stays active until it ends.
// Killing the routine midway leaves the object active, which PopupMessage copes with by setting
// the whole state again.
Engine::Routine AdsManager::FadeOutCanvasGroup(Engine::Handle<Engine::CanvasGroup> group, float seconds) {
    if (Engine::CanvasGroup* g = group.get()) g->blocksRaycasts = false;
    co_await Utils::FadeCanvasGroup(group, seconds, 0.f, -1.f, true);
    if (Engine::CanvasGroup* g = group.get()) g->object().SetActive(false);
}

void AdsManager::SubscribeRewardedVideoEvents() {
    if (!service) return;
    Engine::Handle<AdsManager> self = this;
    service->onAdOpened = [self] {
        Engine::Log::Info("Rewarded video ad opened. Pausing game and audio.");
        if (AdsManager* s = self.get()) s->PauseGameForAd();
    };
    service->onAdClosed = [self] {
        Engine::Log::Info("Rewarded video ad closed. Resuming game and audio.");
        if (AdsManager* s = self.get()) {
            s->ResumeGameAfterAd();
            s->FadeOutBlocker();
        }
    };
    service->onAdAvailable = [] { Engine::Log::Info("Rewarded video ad is available."); };
    service->onAdUnavailable = [] { Engine::Log::Info("Rewarded video ad is unavailable."); };
    service->onAdShowFailed = [self](const std::string& error) {
        if (AdsManager* s = self.get()) s->ShowFailed(error);
    };
    service->onAdRewarded = [self](const std::string& placement) {
        if (AdsManager* s = self.get()) s->Rewarded(placement);
    };
    service->onAdClicked = [](const std::string&) {};
    // Followed only from here on; an answer given earlier is read from the preferences by
    // ConfigureAdSettings.
    settings_ = GameStaticEvents::OnSettingsToggled.Subscribe(this, &AdsManager::OnSettingsToggledHandler);
}

void AdsManager::UnsubscribeRewardedVideoEvents() {
    // Dropped before the check below, so the subscription ends even when there is no service.
    settings_.Reset();
    if (!service) return;
    service->onInitializationCompleted = nullptr;
    service->onAdOpened = service->onAdClosed = service->onAdAvailable = service->onAdUnavailable = nullptr;
    service->onAdShowFailed = nullptr;
    service->onAdRewarded = service->onAdClicked = nullptr;
}

// Grants the reward without waiting for the video to close; game and music resume in the
// onAdClosed handler. With both callbacks emptied first, a later failure report for the same video
// calls nothing.
void AdsManager::Rewarded(const std::string& placement) {
    Engine::Log::Info("Rewarded video ad completed. Placement: {}", placement);
    std::function<void()> granted = std::move(onRewardGranted_);
    onRewardGranted_ = nullptr;
    onRewardFailed_ = nullptr;
    if (granted) granted();
    FadeOutBlocker();
}

// Mirrors Rewarded for a failed video. It opens no message box itself; what the player sees is up
// to the failure callback.
void AdsManager::ShowFailed(const std::string& error) {
    Engine::Log::Info("Rewarded video ad is unavailable. {}", error);
    std::function<void()> failed = std::move(onRewardFailed_);
    onRewardGranted_ = nullptr;
    onRewardFailed_ = nullptr;
    if (failed) failed();
    FadeOutBlocker();
}

// The flag is never cleared, so a consent window requested after the event opens without waiting.
void AdsManager::OnGameEventHandler(std::string_view gameEvent) {
    if (gameEvent == "UIAtlasLoaded") uiAtlasLoaded = true;
}

void AdsManager::OnSettingsToggledHandler(SettingsType type, bool value) {
    if (type == SettingsType::AdsDataConsent && service) service->SetConsent(value);
}

void AdsManager::PauseGameForAd() {
    // A repeated opening event changes nothing until the video has been closed.
    if (paused_) return;
    paused_ = true;
    if (setCharacterEnabled) setCharacterEnabled(false);
    Engine::Time::SetTimeScale(0.f);
    if (MusicManager* music = MusicManager::Instance()) music->PauseMusic();
}

void AdsManager::ResumeGameAfterAd() {
    // A closing event without a matching pause is ignored, so it cannot restart time that
    // something else has stopped.
    if (!paused_) return;
    paused_ = false;
    Engine::Time::SetTimeScale(1.f);
    if (MusicManager* music = MusicManager::Instance()) music->ResumeMusic();
    // The character comes back last, when time and music are already running again.
    if (setCharacterEnabled) setCharacterEnabled(true);
}

}  // namespace Duskreach::Foundation
