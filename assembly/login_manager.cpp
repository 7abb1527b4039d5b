/*
 * Drives the title screen through a few routines and listeners that share one set of widgets.
 * OnStart loads the saves, then starts the language list and the cover routine, which waits for
 * assets, wires the buttons through SetButtons and at last starts the typed community prompt. A
 * press on Start or Continue goes through StartPress into SceneLoadRoutine, which covers the
 * screen, requests a loading picture and loads the next scene. The flag loadFailed_, raised by a
 * game event, holds back the saves made here, so that a failed load does not end in overwritten
 * records. Widget handles are looked up again after a wait, since a widget may be gone when a
 * routine resumes.
 */
#include "assembly/login_manager.h"

#include "engine/platform/application.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/save_system.h"
#include "engine/core/time.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/text/locale_preloader.h"
#include "foundation/audio/music_manager.h"
#include "assembly/player_account_manager.h"
#include "foundation/resources/sprite_atlas_requests_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/sprite_atlas.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Foundation {
namespace {

// The number of bytes of the first n characters of a UTF-8 text.
std::size_t PrefixOfCharacters(const std::string& text, std::size_t n) {
    // Each pass takes one leading byte and then the continuation bytes behind it, those whose top
    // two bits are 10, so the cut never falls inside a character. For "é!" (three bytes) and n =
    // 1, i goes to 1, then past the second byte of "é" to 2. A text with fewer than n characters
    // gives its full size, and n = 0 gives 0.
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < n; ++seen) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
}  // namespace

// Subscribing here puts the listeners in place before OnStart loads the saves, so a loadFailed
// event raised during that load is not missed.
void LoginManager::OnCreate() {
    _hsvShift = Engine::Shader::PropertyToID("_HsvShift");
    _hsvBright = Engine::Shader::PropertyToID("_HsvBright");
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &LoginManager::HandleGameEvent));
    Keep(Engine::Localization::LocaleChanged().Subscribe(this, &LoginManager::HandleLocaleChanged));
}

// The logo sequences loop without end, so they need an explicit stop; the prompt's fade and typing
// may also be halfway through when the title goes.
void LoginManager::OnDestroy() {
    communityTween_.Kill();
    typingRoutine_.Kill();
    StopLogoAnimation();
}

void LoginManager::OnStart() {
    // Opaque from the start, so that the title is not seen before its buttons have their texts.
    if (Engine::CanvasGroup* cover = fadeCanvas.get()) cover->alpha = 1.f;
    // Back on the title from the town, the atlas came long ago and will not be announced again.
    if (const SpriteAtlasRequestsManager* atlases = SpriteAtlasRequestsManager::TryInstance())
        uiAtlasLoaded = uiAtlasLoaded || atlases->AtlasLoaded(SpriteAtlasRequestsManager::kUiAtlas);
    // Must come before the cover routine: SetButtons reads HasTowerSavedData from the account to
    // choose between Start and Continue.
    Engine::SaveSystem::Load();
    Engine::Routines::Start(*this, LanguageListRoutine());
    GameStaticEvents::InvokeGameEvent(Settings::loadAchievementEvent);
    Engine::Routines::Start(*this, CoverRoutine());
    StartLogoAnimation();
    for (Engine::Text* label : {startText.get(), quitText.get()})
        if (label) label->SetFace(Engine::FontFace::Alternate);
    if (MusicManager* music = MusicManager::Instance()) music->PlayMusic(musicTrack, 0.5f, 0.5f);
}

// CoverRoutine polls uiAtlasLoaded, so raising the flag is enough to let it go on. Neither flag is
// lowered again in this class; one failed load therefore blocks saving for the rest of this
// title's life.
void LoginManager::HandleGameEvent(std::string_view name) {
    if (Utils::Is(name, Settings::uiAtlasLoaded))
        uiAtlasLoaded = true;
    else if (Utils::Is(name, Settings::loadFailed))
        loadFailed_ = true;
}

void LoginManager::HandleLocaleChanged(const Engine::Locale&) {
    // Set without notifying: the change often began in this very list, and a notification would
    // send it through ChangeLanguage a second time.
    if (Engine::Dropdown* list = languageDropdown.get()) {
        list->SetValueWithoutNotify(Engine::Localization::SelectedIndex());
        list->RefreshShownValue();
    }
    // Runs the whole wiring again because the button texts are plain strings, read once from the
    // localized entries.
    SetButtons();
    // A prompt typed out whole is written again in the new language.
    const Engine::CanvasGroup* prompt = communityPrompt.get();
    // Here blocksRaycasts doubles as the mark of a finished prompt: CommunityPromptRoutine clears
    // it at its start and sets it at its end. While the text is still being typed, that routine
    // picks up the new language by itself.
    if (Engine::Text* label = communityText.get(); label && prompt && prompt->blocksRaycasts)
        label->SetText(Utils::LocalizeString("JoinDiscord", Settings::uiStringsTableDb));
}

Engine::Routine LoginManager::CoverRoutine() {
    if (Engine::CanvasGroup* cover = fadeCanvas.get()) cover->blocksRaycasts = true;
    if (Engine::Object* cogs = loadingCogs.get()) cogs->SetActive(true);
    // Waits for the interface atlas and every language table, but not for ever: a load that
    // never ends must not keep the player out.
    const float deadline = Engine::Time::realtimeSinceStartup() + kReadyTimeout;
    // Measured in real time. Started at 4 s, the wait gives up at 19 s, even if neither the atlas
    // nor the tables have come.
    co_await Engine::WaitUntil([this, deadline] {
        return (uiAtlasLoaded && LocalePreloader::Ready()) || Engine::Time::realtimeSinceStartup() >= deadline;
    });
    if (!uiAtlasLoaded || !LocalePreloader::Ready())
        Engine::Log::Error("The interface atlas or the language tables did not arrive in time; the title goes on without them.");
    if (Engine::Object* cogs = loadingCogs.get()) cogs->SetActive(false);
    co_await Engine::WaitSeconds(0.5f);
    // Wired before the cover lets presses through, so that a button within reach already has its
    // text and its action.
    SetButtons();
    buttonsShown_ = true;
    // The buttons take presses (and the keyboard's focus) while the cover fades away.
    if (Engine::CanvasGroup* cover = fadeCanvas.get()) cover->blocksRaycasts = false;
    // Awaited, so the prompt starts typing only once the cover has gone. The handle of that
    // routine is kept for OnDestroy.
    co_await Utils::FadeCanvasGroup(fadeCanvas, 1.f, 0.f, 1.f, true);
    typingRoutine_ = Engine::Routines::Start(*this, CommunityPromptRoutine());
}

// Runs when the cover lifts and again on each language change. The old listeners go first, or one
// press would run its action several times over. A missing account manager counts as no saved run,
// and if either button is missing, neither is touched.
void LoginManager::SetButtons() {
    Engine::Button* start = startButton.get();
    Engine::Button* quit = quitButton.get();
    if (!start || !quit) return;
    start->onClick.RemoveAllListeners();
    quit->onClick.RemoveAllListeners();
    const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
    if (!account || !account->HasTowerSavedData) {
        UpdateStartText(startString.GetText());
        UpdateQuitText(quitString.GetText());
        start->onClick.AddListener([this] { LoadTown(); });
        quit->onClick.AddListener([this] { QuitGame(); });
    } else {
        UpdateStartText(continueString.GetText());
        UpdateQuitText(quitRunString.GetText());
        start->onClick.AddListener([this] { ContinueRun(); });
        quit->onClick.AddListener([this] { QuitRunConfirm(); });
    }
}

void LoginManager::UpdateStartText(const std::string& text) {
    if (Engine::Text* label = startText.get()) label->SetText(text);
}

void LoginManager::UpdateQuitText(const std::string& text) {
    if (Engine::Text* label = quitText.get()) label->SetText(text);
}

Engine::Routine LoginManager::LanguageListRoutine() {
    co_await Engine::NextFrame();
    Engine::Dropdown* list = languageDropdown.get();
    if (!list) co_return;
    std::vector<std::string> names;
    for (const Engine::Locale& locale : Engine::Localization::Locales()) names.push_back(locale.displayName);
    // The first language once more at the end, as in the settings window.
    if (!names.empty()) names.push_back(names.front());
    // With two locales the list holds three entries, so ChangeLanguage can be given index 2, one
    // past the last locale, and hands it on unchanged.
    list->ClearOptions();
    list->AddOptions(names);
    list->SetValueWithoutNotify(Engine::Localization::SelectedIndex());
    list->RefreshShownValue();
    // Attached last, so that filling the list and selecting the current language are not taken for
    // a choice by the player, which would trigger a save.
    list->onValueChanged.AddListener([this](int index) { ChangeLanguage(index); });
}

// After a failed load the choice is applied but not written, which leaves the records that could
// not be read as they are.
void LoginManager::ChangeLanguage(int index) {
    GameSettings& settings = GameSettings::Instance();
    settings.ChangeLanguage(index);
    settings.SetLanguageInLoginScene();
    // Saved at once: the next scene's load would otherwise bring the stored language back.
    if (!loadFailed_) Engine::SaveSystem::Save();
}

// The scene name is the only difference between the two presses; SceneLoadRoutine also compares it
// to pick the loading picture.
void LoginManager::ContinueRun() { StartPress(std::string(Settings::runSceneName)); }
void LoginManager::LoadTown() { StartPress(std::string(Settings::townSceneName)); }

void LoginManager::StartPress(std::string sceneName) {
    // Raised before anything else and not lowered in this class, so a second press during the
    // animation cannot start a second scene load.
    if (sceneLoadStarted_) return;
    sceneLoadStarted_ = true;
    if (SoundEffectManager* sounds = SoundEffectManager::Instance()) sounds->PlaySoundEffect(&startSfx);
    if (Engine::Text* label = startText.get()) {
        // The tween holds a handle instead of the pointer and tests it at each step, because the
        // label may be destroyed before the quarter second is over.
        Engine::Handle<Engine::Text> text(label);
        Engine::TweenSettings settings{.ease = Engine::Ease::OutQuad, .owner = &label->object()};
        Engine::Tweens::FromTo<Engine::Color>(startStartColor, endStartColor, 0.25f, [text](Engine::Color c) {
            if (text) text->SetColor(c);
        }, settings);
        Engine::Tweens::LocalScale(label->object(), 0.95f, 0.25f, settings);
    }
    Engine::Routines::Start(*this, SceneLoadRoutine(std::move(sceneName)));
    if (Engine::Button* start = startButton.get()) start->SetInteractable(false);
}

Engine::Routine LoginManager::SceneLoadRoutine(std::string sceneName) {
    if (Engine::CanvasGroup* cover = fadeCanvas.get()) cover->blocksRaycasts = true;
    const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
    // FirstLoad alone is not enough: after a failed load, writing now could put fresh defaults
    // over records that are still there.
    if (account && account->FirstLoad && !loadFailed_) {
        Engine::Log::Info("First Load: saving.");
        Engine::SaveSystem::Save();
    }
    // Black until the picture arrives, which may be after the screen is already showing;
    // ChangeLoadingScreen then fades it in from this same black.
    if (Engine::Image* picture = loadingScreen.get()) picture->SetColor(Engine::Color::Black());
    const std::string picture(sceneName == Settings::runSceneName ? Settings::toTowerLoadScreen : Settings::townLoadScreen);
    // The picture may be delivered after the scene change has destroyed this title, so the
    // callback goes through a handle and drops a late picture.
    Engine::Handle<LoginManager> self(this);
    GameStaticEvents::RequestLoadScreenEvent(picture, [self](const Engine::Sprite* sprite) {
        if (LoginManager* title = self.get()) title->ChangeLoadingScreen(sprite);
    });
    co_await Utils::FadeCanvasGroup(fadeCanvas, 1.f, 1.f, 0.f, true);

    // Shown only after the cover has reached full opacity, so the switch from title to loading
    // screen is not seen.
    if (Engine::Image* screen = loadingScreen.get()) screen->object().SetActive(true);
    StopLogoAnimation();
    // The scene load starts only once the character asset is in. Without an account manager there
    // is nothing to wait for.
    co_await Engine::WaitUntil([] {
        const PlayerAccountManager* a = PlayerAccountManager::TryInstance();
        return !a || a->CharacterAssetLoaded;
    });

    std::shared_ptr<Engine::SceneLoadOperation> load = object().world().scenes().LoadAsync(sceneName);
    while (load && !load->isDone()) {
        // The factor stretches the scale so that 0.9 already fills the bar: 0.45 shows as about
        // 0.5, and 0.9 * 1.11112 = 1.000008, which the clamp cuts to 1. If no load operation was
        // returned, the loop is skipped.
        if (Engine::Slider* bar = loadingBar.get()) bar->SetValue(std::clamp(load->progress() * 1.11112f, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
}

void LoginManager::ChangeLoadingScreen(const Engine::Sprite* picture) {
    Engine::Image* screen = loadingScreen.get();
    // Without a picture the loading screen simply stays black.
    if (!screen || !picture) return;
    screen->SetSprite(*picture);
    Engine::Handle<Engine::Image> image(screen);
    // The colour tints the sprite: black hides it, and white at the end shows it in its own
    // colours.
    Engine::Tweens::FromTo<Engine::Color>(Engine::Color::Black(), Engine::Color::White(), 0.25f,
                                          [image](Engine::Color c) {
                                              if (image) image->SetColor(c);
                                          },
                                          {.ease = Engine::Ease::OutQuad, .owner = &screen->object()});
}

void LoginManager::QuitGame() { Engine::Application::Quit(); }

void LoginManager::QuitRunConfirm() {
    Engine::CanvasGroup* window = quitConfirmCanvGr.get();
    if (!window) return;
    window->object().SetActive(true);
    // Opening and closing share confirmFade_, so the running fade is stopped first; otherwise two
    // routines would pull the alpha in opposite directions, and a late close could hide a window
    // just opened.
    confirmFade_.Kill();
    confirmFade_ = Engine::Routines::Start(*this, FadeConfirm(1.f, false));
}

void LoginManager::CloseConfirmWindow() {
    Engine::CanvasGroup* window = quitConfirmCanvGr.get();
    if (!window) return;
    // Input goes off before the fade out, so that Yes or No cannot be pressed on a vanishing
    // window. Opening is the reverse: FadeConfirm turns input on after the fade in.
    window->blocksRaycasts = false;
    window->interactable = false;
    confirmFade_.Kill();
    confirmFade_ = Engine::Routines::Start(*this, FadeConfirm(0.f, true));
}

Engine::Routine LoginManager::FadeConfirm(float target, bool hideAfter) {
    co_await Utils::FadeCanvasGroup(quitConfirmCanvGr, 0.25f, target, -1.f, true);
    // Looked up again, since the window may have been destroyed during the fade.
    Engine::CanvasGroup* window = quitConfirmCanvGr.get();
    if (!window) co_return;
    if (hideAfter) {
        window->object().SetActive(false);
    } else {
        window->blocksRaycasts = true;
        window->interactable = true;
    }
}

void LoginManager::QuitRun() {
    // Given up for good: saved at once, or the next start would offer the run again.
    if (PlayerAccountManager* account = PlayerAccountManager::TryInstance()) {
        account->AbandonTowerSavedData();
        // Both the title's flag and the account's own must be clear, or nothing is written. Saving
        // follows the abandoning, so that the stored record no longer holds the run.
        if (!loadFailed_ && !account->loadFailed()) Engine::SaveSystem::Save();
    }
    Engine::Button* start = startButton.get();
    Engine::Button* quit = quitButton.get();
    if (start && quit) {
        // Repeats the branch of SetButtons for no saved run; a change to the texts or actions
        // there has to be made here too.
        start->onClick.RemoveAllListeners();
        quit->onClick.RemoveAllListeners();
        UpdateStartText(startString.GetText());
        UpdateQuitText(quitString.GetText());
        start->onClick.AddListener([this] { LoadTown(); });
        quit->onClick.AddListener([this] { QuitGame(); });
    }
    CloseConfirmWindow();
}

void LoginManager::StartLogoAnimation() {
    // Holds the addresses of the members that keep each word's material and sequence, so that one
    // loop body can serve both words.
    struct Word {
        Engine::Image* image;
        std::shared_ptr<Engine::Material>* material;
        Engine::Sequence* sequence;
        float from;
        float to;
    };
    // The two ranges mirror each other: the first word climbs from 120 to 300 while the second
    // falls from 300 to 120, and both pass 210 after three of the six seconds.
    for (const Word& word : {Word{logoFirstWord.get(), &logoFirstMaterial_, &logoFirstSequence_, 120.f, 300.f},
                             Word{logoSecondWord.get(), &logoSecondMaterial_, &logoSecondSequence_, 300.f, 120.f}}) {
        if (!word.image) continue;
        // A copy of its own, so that the animation leaves the shared material alone.
        auto material = word.image->material() ? Engine::Material::CopyOf(*word.image->material())
                                               : std::make_shared<Engine::Material>("Logo");
        word.image->SetMaterial(material);
        *word.material = material;
        // Weak, so that the endless tweens do not keep the material alive once the image and this
        // component have let it go.
        std::weak_ptr<Engine::Material> weak = material;
        const int shift = _hsvShift, bright = _hsvBright;
        Engine::Sequence sequence = Engine::Tweens::CreateSequence(
            {.ease = Engine::Ease::Linear, .loops = -1, .loopType = Engine::LoopType::Yoyo, .owner = &object()});
        sequence.Append(Engine::Tweens::FromTo<float>(word.from, word.to, 6.f, [weak, shift](float v) {
            if (auto m = weak.lock()) m->SetFloat(shift, v);
        }, {.ease = Engine::Ease::Linear}));
        // Joined, so it runs alongside the shift and not after it; it reaches 1.5 when the shift
        // is halfway.
        sequence.Join(Engine::Tweens::FromTo<float>(1.f, 1.5f, 3.f, [weak, bright](float v) {
            if (auto m = weak.lock()) m->SetFloat(bright, v);
        }, {.ease = Engine::Ease::Linear}));
        *word.sequence = sequence;
    }
    // The logo's sprites come from the interface atlas, which loads on this first request.
    Engine::Handle<LoginManager> self(this);
    // The answer may come after the title has gone, hence the handle. A sprite name the atlas
    // lacks leaves that image as it was.
    SpriteAtlases::Request("Atlas_UI", [self](std::shared_ptr<const SpriteAtlas> atlas) {
        LoginManager* title = self.get();
        if (!title || !atlas) return;
        if (Engine::Image* first = title->logoFirstWord.get())
            if (const Engine::Sprite* s = atlas->GetSprite("logo_moon")) first->SetSprite(*s);
        if (Engine::Image* second = title->logoSecondWord.get())
            if (const Engine::Sprite* s = atlas->GetSprite("logo_spire")) second->SetSprite(*s);
    });
}

// Called when the loading screen covers the logo and again from OnDestroy, so the sequences can be
// killed twice.
void LoginManager::StopLogoAnimation() {
    logoFirstSequence_.Kill();
    logoSecondSequence_.Kill();
}

Engine::Routine LoginManager::CommunityPromptRoutine() {
    Engine::CanvasGroup* prompt = communityPrompt.get();
    Engine::Text* label = communityText.get();
    if (!prompt || !label) co_return;
    // Keeps the prompt from taking presses until it is typed out, and tells HandleLocaleChanged to
    // leave the text alone.
    prompt->blocksRaycasts = false;
    label->SetText("");
    Engine::Handle<Engine::CanvasGroup> group(prompt);
    communityTween_ = Engine::Tweens::FromTo<float>(0.f, 1.f, 0.5f, [group](float a) {
        if (group) group->alpha = a;
    }, {.ease = Engine::Ease::InOutQuad, .owner = &prompt->object()});
    co_await communityTween_;
    std::size_t shown = 0;
    while (true) {
        Engine::Text* current = communityText.get();
        if (!current) co_return;
        // Read each step: the language may change while it types.
        const std::string text = Utils::LocalizeString("JoinDiscord", Settings::uiStringsTableDb);
        // One more character each pass. Ten characters take ten passes but nine waits, about 0.27
        // s, because the loop ends before the last wait. An empty text ends it on the first pass,
        // as does a switch to a language whose text is shorter than what is already shown.
        const std::size_t bytes = PrefixOfCharacters(text, ++shown);
        current->SetText(text.substr(0, bytes));
        if (bytes >= text.size()) break;
        co_await Engine::WaitSeconds(0.03f);
    }
    // From here on a press reaches the prompt's button, and a language change is written by
    // HandleLocaleChanged.
    if (Engine::CanvasGroup* done = communityPrompt.get()) done->blocksRaycasts = true;
}

void LoginManager::OpenCommunityPage() { Engine::Application::OpenUrl(kCommunityUrl); }

}  // namespace Duskreach::Foundation
