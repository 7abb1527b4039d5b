#pragma once
// The one way the game offers a rewarded video: it asks the player once for advertisement data
// consent (kept in the device preferences), configures and starts the rewarded-video service,
// shows a video for a named placement and calls back with success or failure, and pauses the
// character, the clock and the music while a video is open. It also owns the small message box
// in which callers report a failed video. One instance for the process.
//
//     AdsManager::Instance().ShowRewardedVideo("craft-item", onSuccess, onFailure);
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/canvas/toggle.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/save/persistent_singleton.h"
#include "foundation/shared/settings_type.h"

#include <functional>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
struct Locale;
}

namespace Duskreach::Foundation {

class IRewardedVideoService;

class AdsManager : public Engine::PersistentSingleton<AdsManager> {
public:
    static constexpr const char* kObjectName = "AdsManager";
    static constexpr const char* APP_USER_ID = "duskreach-player";
    static constexpr const char* HAS_SET_CONSENT_KEY = "HasSetGDPRConsent";
    static constexpr const char* CONSENT_KEY = "GDPRConsent";
    static constexpr float kFadeSeconds = 0.25f;
    // Disables or enables the current character's controls; set by the game's assembly.
    static inline std::function<void(bool)> setCharacterEnabled;

    std::string appKey = "0d5e7a91c";
    // The interface sprites are ready ("UIAtlasLoaded"); the consent window waits for them.
    bool uiAtlasLoaded = false;

    Engine::Handle<Engine::CanvasGroup> dataConsentCanvGr;
    Engine::Handle<Engine::CanvasGroup> blockerCanvGr;
    Engine::Handle<Engine::Toggle> acceptToggle;
    Engine::Handle<Engine::Button> consentButton;
    Engine::Handle<Engine::CanvasGroup> messageCanvGr;
    Engine::Handle<Engine::Text> messageText;
    Engine::Handle<Engine::Button> messageCloseButton;

    // The service; the local stand-in made under this object unless one was given before start.
    IRewardedVideoService* service = nullptr;

    // One pending show at a time: a new request replaces both callbacks. Without a video the
    // failure runs at once, inside this call.
    void ShowRewardedVideo(const std::string& placementId, std::function<void()> onSuccess,
                           std::function<void()> onFailure);
    void PopupMessage(const std::string& message);
    void CloseMessage();
    void ActivateBlocker();
    void OnConsentButtonClicked();
    bool serviceStarted() const { return serviceStarted_; }
    bool consentWindowShown() const;
    bool messageShown() const;

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;
    void OnStart() override;

private:
    static Engine::Routine ConfigureAdSettings(Engine::Handle<AdsManager> self);
    static Engine::Routine PopupDataConsentWindow(Engine::Handle<AdsManager> self);
    static Engine::Routine FadeOutCanvasGroup(Engine::Handle<Engine::CanvasGroup> group, float seconds);
    void Build();
    void Relabel(const Engine::Locale& locale);
    void SubscribeRewardedVideoEvents();
    void UnsubscribeRewardedVideoEvents();
    void OnGameEventHandler(std::string_view gameEvent);
    void OnSettingsToggledHandler(SettingsType type, bool value);
    void Rewarded(const std::string& placement);
    void ShowFailed(const std::string& error);
    void PauseGameForAd();
    void ResumeGameAfterAd();
    void FadeOutBlocker();

    std::function<void()> onRewardGranted_;
    std::function<void()> onRewardFailed_;
    Engine::Connections listening_;
    Engine::Handle<Engine::Text> consentQuestion_;
    Engine::Connection settings_;
    Engine::RoutineHandle configure_;
    Engine::RoutineHandle messageFade_;
    bool serviceStarted_ = false;
    bool paused_ = false;
};

}  // namespace Duskreach::Foundation
