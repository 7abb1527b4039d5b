#pragma once
// The title scene: it loads every saved record, animates the logo, offers the language list,
// and once the interface atlas and the language tables are in, shows Start and Quit, or, when a
// run can be continued, Continue and Quit run. Start goes to the town and Continue straight into
// the run scene, each behind a loading picture. Keyboards and gamepads start on the start button
// (Return presses it); the language list and the quit-run question take the keys while open.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/text/localization.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"
#include "foundation/resources/music_track_so.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class Material;
struct Sprite;
}  // namespace Duskreach::Engine

namespace Duskreach::Foundation {

class LoginManager : public Engine::Component {
public:
    // The community page: a fixed https address, never taken from data.
    static constexpr const char* kCommunityUrl = "https://discord.gg/duskreach";
    // How long the title waits for the interface atlas and the language tables before it shows
    // its buttons anyway (real seconds).
    static constexpr float kReadyTimeout = 15.f;

    // Scene controls.
    Engine::Handle<Engine::Image> loadingScreen;
    Engine::Handle<Engine::Slider> loadingBar;
    Engine::Handle<Engine::CanvasGroup> fadeCanvas;
    Engine::ObjectHandle loadingCogs;
    Engine::Handle<Engine::Dropdown> languageDropdown;
    Engine::Handle<Engine::Button> startButton;
    Engine::Handle<Engine::Button> quitButton;
    Engine::Handle<Engine::CanvasGroup> quitConfirmCanvGr;
    Engine::Handle<Engine::CanvasGroup> communityPrompt;
    Engine::Handle<Engine::Text> communityText;
    Engine::Handle<Engine::Text> startText;
    Engine::Handle<Engine::Text> quitText;
    Engine::Handle<Engine::Image> logoFirstWord;
    Engine::Handle<Engine::Image> logoSecondWord;
    Engine::Color startStartColor = Engine::Color::White();
    Engine::Color endStartColor{0.95f, 0.8f, 0.45f, 1.f};
    Engine::LocalizedString startString{"UI_Strings", "Start"};
    Engine::LocalizedString continueString{"UI_Strings", "Continue"};
    Engine::LocalizedString quitString{"UI_Strings", "Quit"};
    Engine::LocalizedString quitRunString{"UI_Strings", "QuitRun"};
    MusicTrackSO musicTrack{"Music/Title", 0.8f, true};
    SoundEffectSO startSfx{"Sfx/Start", 1.f, 1.f, 1.f, false};

    bool uiAtlasLoaded = false;

    // Button and list handlers.
    void ContinueRun();
    void LoadTown();
    void QuitGame();
    void QuitRunConfirm();
    void CloseConfirmWindow();
    void QuitRun();
    void ChangeLanguage(int index);
    void UpdateStartText(const std::string& text);
    void UpdateQuitText(const std::string& text);
    void OpenCommunityPage();
    void ChangeLoadingScreen(const Engine::Sprite* picture);

    // The buttons are on offer (the cover has lifted).
    bool buttonsShown() const { return buttonsShown_; }
    bool sceneLoadStarted() const { return sceneLoadStarted_; }
    bool loadFailedSeen() const { return loadFailed_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleGameEvent(std::string_view name);
    void HandleLocaleChanged(const Engine::Locale& locale);
    void SetButtons();
    void StartPress(std::string sceneName);
    void StartLogoAnimation();
    void StopLogoAnimation();
    Engine::Routine CoverRoutine();
    Engine::Routine LanguageListRoutine();
    Engine::Routine SceneLoadRoutine(std::string sceneName);
    Engine::Routine CommunityPromptRoutine();
    Engine::Routine FadeConfirm(float target, bool hideAfter);

    Engine::Sequence logoFirstSequence_;
    Engine::Sequence logoSecondSequence_;
    std::shared_ptr<Engine::Material> logoFirstMaterial_;
    std::shared_ptr<Engine::Material> logoSecondMaterial_;
    int _hsvShift = 0;
    int _hsvBright = 0;
    Engine::Tween communityTween_;
    Engine::RoutineHandle typingRoutine_;
    Engine::RoutineHandle confirmFade_;
    bool loadFailed_ = false;
    bool buttonsShown_ = false;
    bool sceneLoadStarted_ = false;
};

}  // namespace Duskreach::Foundation
