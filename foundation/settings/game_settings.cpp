/*
 * Keeps the player's settings in two maps and ties them to the settings window, the save record
 * and the interface language. A control's callback raises an event on the hub, and the handlers
 * here write the maps; only defaults and loaded records go into them directly. The window opens
 * and closes through game events too, with a fade that a later opening can interrupt.
 * OnInstanceCreate must store the defaults and bind the controls before the window first shows
 * values, and OnStart then fills the language list and starts the routine that picks a language
 * when no record named one.
 */
#include "foundation/settings/game_settings.h"

#include "engine/platform/application.h"
#include "engine/save/json_record_writer.h"
#include "engine/save/save_system.h"
#include "engine/text/localization.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/text/locale_preloader.h"
#include "foundation/shared/settings.h"
#include "foundation/settings/settings_toggles.h"
#include "foundation/shared/utils.h"
#include "engine/text/format.h"

#include <cmath>

namespace Duskreach::Foundation {
namespace {

// Rarity None has no toggle and gives nullopt, which GetLootFilter takes as "let it through".
std::optional<SettingsType> LootToggle(Gear::Rarity rarity) {
    switch (rarity) {
        case Gear::Rarity::Common: return SettingsType::CommonLoot;
        case Gear::Rarity::Uncommon: return SettingsType::UncommonLoot;
        case Gear::Rarity::Rare: return SettingsType::RareLoot;
        case Gear::Rarity::Epic: return SettingsType::EpicLoot;
        case Gear::Rarity::Mythic: return SettingsType::MythicLoot;
        case Gear::Rarity::Legendary: return SettingsType::LegendaryLoot;
        case Gear::Rarity::Supreme: return SettingsType::SupremeLoot;
        case Gear::Rarity::None: break;
    }
    return std::nullopt;
}

}  // namespace

// Both bounds count as inside: 30 and 120 are kept, while 0 and 144 give -1.
int GameSettings::FrameRateFor(int value) { return value >= 30 && value <= 120 ? value : -1; }

bool GameSettings::GetLootFilter(Gear::Rarity rarity) const {
    std::optional<SettingsType> toggle = LootToggle(rarity);
    return toggle ? GetToggleSetting(*toggle) : true;
}

// The handlers are subscribed first, because setting the controls further down can raise change
// events that have to reach the maps.
void GameSettings::OnInstanceCreate() {
    Keep(GameStaticEvents::OnSettingsValueChanged.Subscribe(this, &GameSettings::HandleValueChanged));
    Keep(GameStaticEvents::OnSettingsToggled.Subscribe(this, &GameSettings::HandleToggled));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &GameSettings::HandleGameEvent));
    systemLanguage = Engine::Localization::SystemLocaleCode();
    StoreDefaults();
    window_ = BuildSettingsWindow(object());
    // The window is built once and stays, so a new language only rewrites the labels of the
    // existing controls.
    Keep(Engine::Localization::LocaleChanged().Subscribe([this](const Engine::Locale&) { RelabelSettingsWindow(window_); }));
    BindWindow();
    // Until a record is loaded the window shows the defaults; a new save has no record at all.
    SetUIValues();
    if (Engine::Application::isHandheld())
        for (const Engine::ObjectHandle& box : window_.fpsBoxes)
            if (box) box->SetActive(false);
    // The window starts closed by setting its state directly; the closing routine with its fade is
    // not involved.
    if (window_.quitConfirmation) window_.quitConfirmation->SetActive(false);
    if (window_.closeAppConfirmation) window_.closeAppConfirmation->SetActive(false);
    if (window_.settingsMenu) window_.settingsMenu->object().SetActive(false);
    settingsOpened_ = false;
}

// Every control is optional, so a window built without one simply lacks that function. The slider
// listeners ignore the value they are given and read the slider again in the Change method.
void GameSettings::BindWindow() {
    SettingsWindowControls& w = window_;
    if (w.musicSlider) w.musicSlider->onValueChanged.AddListener([this](float) { ChangeMusicVolume(); });
    if (w.soundSlider) w.soundSlider->onValueChanged.AddListener([this](float) { ChangeSoundVolume(); });
    if (w.bloomSlider) w.bloomSlider->onValueChanged.AddListener([this](float) { ChangeBloom(); });
    if (w.playerDamageFilterSlider)
        w.playerDamageFilterSlider->onValueChanged.AddListener([this](float) { ChangePlayerDamageFilter(); });
    for (std::size_t i = 0; i < w.fpsToggles.size(); ++i)
        if (Engine::Toggle* t = w.fpsToggles[i].get()) {
            // The position gives the rate: toggle 0 stands for 30, toggle 1 for 60. SetUIValues
            // reverses this, so both formulas must change together.
            const int rate = 30 * (static_cast<int>(i) + 1);
            t->onValueChanged.AddListener([this, rate](bool on) {
                // Only the toggle that goes on reports its rate; one that goes off must not store
                // its own.
                if (on) ChangeGameFps(rate);
            });
        }
    for (auto& [type, toggle] : w.toggles)
        if (Engine::Toggle* t = toggle.get()) {
            const SettingsType setting = type;
            t->onValueChanged.AddListener([this, setting](bool on) { ToggleSetting(setting, on); });
        }
    if (w.quitButton) w.quitButton->onClick.AddListener([this] { QuitGame(); });
    if (w.closeAppButton) w.closeAppButton->onClick.AddListener([this] { CloseApp(); });
    if (w.closeButton) w.closeButton->onClick.AddListener([this] { CloseSettingsMenuButton(); });
    if (w.quitYes) w.quitYes->onClick.AddListener([this] { QuitRun(); });
    if (w.quitNo) w.quitNo->onClick.AddListener([this] {
        if (window_.quitConfirmation) window_.quitConfirmation->SetActive(false);
    });
    if (w.closeAppYes) w.closeAppYes->onClick.AddListener([this] { QuitApplication(); });
    if (w.closeAppNo) w.closeAppNo->onClick.AddListener([this] {
        if (window_.closeAppConfirmation) window_.closeAppConfirmation->SetActive(false);
    });
    // Escape or the east button does what the window's way back does.
    auto pressOf = [](const Engine::Handle<Engine::Button>& button) {
        // The button's handle is captured by value and resolved at the press, so a button that is
        // gone by then makes the press do nothing.
        return [button] {
            if (Engine::Button* b = button.get()) b->onClick.Invoke();
        };
    };
    // Cancelling in either confirmation counts as No, so it closes just that question and leaves
    // the window open.
    if (w.menuFocus) w.menuFocus->onCancel = pressOf(w.closeButton);
    if (w.quitFocus) w.quitFocus->onCancel = pressOf(w.quitNo);
    if (w.closeAppFocus) w.closeAppFocus->onCancel = pressOf(w.closeAppNo);
}

// Must run only once per window, as each call adds another listener; started_ in OnStart sees to
// that. With three locales the list has four entries, and ChangeLanguage turns position 3 back
// into 0.
void GameSettings::InitializeDropdown() {
    Engine::Dropdown* list = window_.languageDropdown.get();
    if (!list) return;
    std::vector<std::string> names;
    for (const Engine::Locale& locale : Engine::Localization::Locales()) names.push_back(locale.displayName);
    if (!names.empty()) names.push_back(names.front());  // the first language once more, as the title's list
    list->ClearOptions();
    list->AddOptions(names);
    // Set without notifying: filling the list must not count as the player choosing a language.
    list->SetValueWithoutNotify(Engine::Localization::SelectedIndex());
    list->RefreshShownValue();
    list->onValueChanged.AddListener([this](int index) { ChangeLanguage(index); });
}

void GameSettings::ChangeMusicVolume() {
    if (!window_.musicSlider) return;
    // The cast drops the fraction, so 7.9 is stored and shown as 7. The sound and bloom sliders
    // work the same way.
    const int value = static_cast<int>(window_.musicSlider->value());
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::MusicVolume, value);
    if (window_.musicVolumeText) window_.musicVolumeText->SetText(std::to_string(value));
}

void GameSettings::ChangeSoundVolume() {
    if (!window_.soundSlider) return;
    const int value = static_cast<int>(window_.soundSlider->value());
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::SoundVolume, value);
    if (window_.soundVolumeText) window_.soundVolumeText->SetText(std::to_string(value));
}

void GameSettings::ChangeBloom() {
    if (!window_.bloomSlider) return;
    const int value = static_cast<int>(window_.bloomSlider->value());
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::Bloom, value);
    if (window_.bloomText) window_.bloomText->SetText(std::to_string(value));
}

void GameSettings::ChangeGameFps(int value) {
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::Fps, value);
    Engine::Application::SetTargetFrameRate(FrameRateFor(value));
}

void GameSettings::ChangePlayerDamageFilter() {
    if (!window_.playerDamageFilterSlider) return;
    // The slider holds the exponent, so equal steps multiply the threshold: 3 gives 1000, 2.5
    // gives 316 and 0 gives 1. The stored setting is the resulting number, not the slider
    // position.
    const int value = Engine::RoundToInt(std::pow(10.0, static_cast<double>(window_.playerDamageFilterSlider->value())));
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::PlayerDamageFilter, value);
    if (window_.playerDamageFilterText) window_.playerDamageFilterText->SetText(Utils::FormatNumber100k(value, 2));
}

void GameSettings::ToggleSetting(SettingsType type, bool on) { GameStaticEvents::InvokeSettingsToggledEvent(type, on); }

// Only asks for confirmation, and only within a run; the Yes button calls QuitRun. CloseApp does
// the same for QuitApplication.
void GameSettings::QuitGame() {
    if (Utils::InRunScene() && window_.quitConfirmation) window_.quitConfirmation->SetActive(true);
}

void GameSettings::CloseApp() {
    if (Utils::InRunScene() && window_.closeAppConfirmation) window_.closeAppConfirmation->SetActive(true);
}

void GameSettings::QuitApplication() { Engine::Application::Quit(); }

// Goes through the event hub instead of calling CloseSettingsMenu, so other listeners learn of the
// closing as well; HandleGameEvent then starts it.
void GameSettings::CloseSettingsMenuButton() { GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu); }

void GameSettings::SetUIValues() {
    SettingsWindowControls& w = window_;
    // Integer division finds the toggle: 60 / 30 - 1 is 1, the second one. A stored 0 gives -1,
    // and the range check below then leaves the toggles as they are.
    const int fpsIndex = GetValueSetting(SettingsType::Fps) / 30 - 1;
    if (fpsIndex >= 0 && fpsIndex < static_cast<int>(w.fpsToggles.size()))
        if (Engine::Toggle* t = w.fpsToggles[static_cast<std::size_t>(fpsIndex)].get()) t->SetIsOn(true);
    auto slider = [](Engine::Slider* s, Engine::Text* label, int value) {
        if (!s) return;
        // The label is written from what the slider holds afterwards, so the two agree even if the
        // slider adjusted the value.
        s->SetValue(static_cast<float>(value));
        if (label) label->SetText(std::to_string(static_cast<int>(s->value())));
    };
    slider(w.musicSlider.get(), w.musicVolumeText.get(), GetValueSetting(SettingsType::MusicVolume));
    slider(w.soundSlider.get(), w.soundVolumeText.get(), GetValueSetting(SettingsType::SoundVolume));
    slider(w.bloomSlider.get(), w.bloomText.get(), GetValueSetting(SettingsType::Bloom));
    if (Engine::Slider* filter = w.playerDamageFilterSlider.get()) {
        const int stored = GetValueSetting(SettingsType::PlayerDamageFilter);
        // log10 of 0 is minus infinity: the slider then sits at its minimum.
        filter->SetValue(stored > 0 ? static_cast<float>(std::log10(static_cast<double>(stored))) : filter->minValue());
        // Worked back from the slider's position, as in ChangePlayerDamageFilter: a stored 1000
        // puts the slider at 3 and shows 1000 again. For a stored 0 the label shows ten to the
        // power of the slider's minimum.
        const int shown = Engine::RoundToInt(std::pow(10.0, static_cast<double>(filter->value())));
        if (w.playerDamageFilterText) w.playerDamageFilterText->SetText(Utils::FormatNumber100k(shown, 2));
    }
    for (auto& [type, toggle] : w.toggles)
        if (Engine::Toggle* t = toggle.get()) t->SetIsOn(GetToggleSetting(type));
}

// Empties both maps first, so nothing from an earlier record survives a new load. The language is
// not part of the defaults and stays untouched.
void GameSettings::StoreDefaults() {
    Engine::Application::SetTargetFrameRate(FrameRateFor(defaultFps));
    values_.clear();
    toggles_.clear();
    values_[SettingsType::Fps] = defaultFps;
    values_[SettingsType::MusicVolume] = defaultMusicVolume;
    values_[SettingsType::SoundVolume] = defaultSoundVolume;
    values_[SettingsType::Bloom] = defaultBloomIntensity;
    values_[SettingsType::PlayerDamageFilter] = 0;
    for (const SettingsToggle& toggle : kSettingsToggles) toggles_[toggle.type] = toggle.defaultOn;
}

void GameSettings::OnStart() {
    // A second start would add another listener to the language list and run the language routine
    // again; a duplicate instance must do neither.
    if (isDuplicate() || started_) return;
    started_ = true;
    InitializeDropdown();
    ShowSelectedLocale();
    Engine::Routines::Start(*this, InitializeLocale());
}

void GameSettings::HandleValueChanged(SettingsType type, int value) {
    values_[type] = value;
    if (type == SettingsType::Fps) Engine::Application::SetTargetFrameRate(value);
}

void GameSettings::HandleToggled(SettingsType type, bool toggle) { toggles_[type] = toggle; }

void GameSettings::HandleGameEvent(std::string_view name) {
    // From the next scene on, a loaded record may decide the language again; until then OnLoad
    // leaves the chosen one alone.
    if (Utils::Is(name, Settings::sceneChanging))
        languageSetInLoginScene_ = false;
    else if (Utils::Is(name, Settings::openSettingsMenu))
        OpenSettingsMenu();
    else if (Utils::Is(name, Settings::closeSettingsMenu))
        CloseSettingsMenu();
}

void GameSettings::OpenSettingsMenu() {
    SettingsWindowControls& w = window_;
    // A closing still in its fade would otherwise go on to deactivate the reopened window and
    // clear settingsOpened_.
    closing_.Kill();
    const bool inRun = Utils::InRunScene();
    // The revives line and both quit buttons make sense only in a run, so they are hidden
    // elsewhere.
    if (Engine::Object* revives = w.revivesInfo.get()) revives->SetActive(inRun);
    if (w.quitButton) w.quitButton->object().SetActive(inRun);
    if (w.closeAppButton) w.closeAppButton->object().SetActive(inRun);
    if (inRun) ShowRevives();
    if (Engine::CanvasGroup* menu = w.settingsMenu.get()) {
        menu->object().SetActive(true);
        menu->blocksRaycasts = true;
        Engine::Routines::Start(*this, Utils::FadeCanvasGroup(menu, 0.25f, 1.f, -1.f, true));
    }
    settingsOpened_ = true;
}

void GameSettings::ShowRevives() {
    // The line follows the language until the window closes.
    auto write = [this](const std::string& text) {
        const RunController* run = RunController::Current();
        if (window_.revivesText) window_.revivesText->SetText(text + std::to_string(run ? run->GetRevivesLeft() : 0));
    };
    // Subscribed only if no listener is left from an earlier opening, so opening twice does not
    // write the line twice per language change. CloseRoutine drops it.
    if (!revivesListener_) revivesListener_ = revivesKey.TextChanged().Subscribe(write);
    // Written on every opening, even with the listener already in place, because the number of
    // revives may have changed since.
    write(revivesKey.GetText());
}

void GameSettings::CloseSettingsMenu() {
    closing_.Kill();
    // The handle is kept so that OpenSettingsMenu can stop the routine.
    closing_ = Engine::Routines::Start(*this, CloseRoutine());
}

Engine::Routine GameSettings::CloseRoutine() {
    revivesListener_.Reset();
    // An unanswered question is closed along with the window; otherwise it would still be there at
    // the next opening.
    if (window_.quitConfirmation) window_.quitConfirmation->SetActive(false);
    if (window_.closeAppConfirmation) window_.closeAppConfirmation->SetActive(false);
    if (Engine::CanvasGroup* menu = window_.settingsMenu.get()) {
        // Input is cut off before the fade, so a window on its way out takes no more clicks.
        menu->blocksRaycasts = false;
        co_await Utils::FadeCanvasGroup(menu, 0.25f, 0.f, -1.f, true);
        // Resolved anew, since the window may have been destroyed while the fade ran.
        if (Engine::CanvasGroup* still = window_.settingsMenu.get()) still->object().SetActive(false);
    }
    // Stays true until the fade has ended, so SettingsOpened still reports an open window during
    // it.
    settingsOpened_ = false;
}

void GameSettings::QuitRun() {
    RunController* run = RunController::Current();
    if (!run) return;
    GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    // Set before the game over event, so its listeners can tell a run the player quit from one
    // that was lost.
    run->gameState = GameState::QuitGame;
    GameStaticEvents::InvokeGameEvent(Settings::gameOver);
}

void GameSettings::ChangeLanguage(int index) {
    const auto& locales = Engine::Localization::Locales();
    const int count = static_cast<int>(locales.size());
    // With three locales, 3 becomes 0 and 4 is refused below. With an empty list even 0 is
    // refused, as it is not below the count.
    if (index == count) index = 0;  // the lists' extra last entry names the first locale again
    if (index < 0 || index >= count) {
        Engine::Log::Error("There is no language at position {}; the language stays {}.", index,
                           Engine::Localization::SelectedLocale().code);
        return;
    }
    // Stored before the switch, so code that reacts to the new locale already reads the matching
    // code here.
    localeIdentifier_ = locales[static_cast<std::size_t>(index)].code;
    Engine::Localization::SelectLocale(index);
}

std::string GameSettings::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

// The three keys have to match what OnLoad reads into SerializedSettings; a key renamed on one
// side alone would lose its settings.
void GameSettings::OnSaveInto(std::string& out) {
    // SerializedSettings' text, without copying the maps into one.
    Engine::JsonWriter w(out);
    w.BeginObject();
    w.Key("valueSettings");
    Engine::WriteJson(w, values_);
    w.Key("toggleSettings");
    Engine::WriteJson(w, toggles_);
    w.Key("localeIdentifier");
    // No language chosen yet is written as null, which OnLoad turns back into an empty code.
    if (localeIdentifier_.empty())
        w.Null();
    else
        w.String(localeIdentifier_);
    w.EndObject();
}

void GameSettings::OnLoad(const std::string& text) {
    SerializedSettings record;
    std::string error;
    // Parsed into a separate record, so a text that fails to parse leaves the current settings as
    // they were.
    if (!Engine::FromJsonText(text, record, &error)) {
        Engine::Log::Error("Failed to deserialize game settings: {}", error);
        // The player's record stays in the store: no save writes the defaults over it.
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
        return;
    }
    // Over the defaults, so that settings an older record lacks keep their default.
    StoreDefaults();
    for (const auto& [type, value] : record.valueSettings) values_[type] = value;
    for (const auto& [type, toggle] : record.toggleSettings) toggles_[type] = toggle;
    Engine::Application::SetTargetFrameRate(FrameRateFor(GetValueSetting(SettingsType::Fps)));
    // Comes after both maps are complete, because the controls' callbacks write back what the
    // controls show.
    SetUIValues();

    // A language already set in this scene wins over the one in the record.
    if (!languageSetInLoginScene_) {
        localeIdentifier_ = record.localeIdentifier.value_or("");
        // Has to be determined before SelectLocale, after which the two codes would match anyway.
        const bool alreadySelected = localeIdentifier_ == Engine::Localization::SelectedLocale().code;
        if (!localeIdentifier_.empty() && Engine::Localization::IndexOf(localeIdentifier_) < 0) {
            Engine::Log::Error("Failed to deserialize game settings: unknown language '{}'", localeIdentifier_);
            // An unknown code is forgotten and the selected language stays, so the next save
            // writes null instead of the bad code.
            localeIdentifier_.clear();
        } else if (!localeIdentifier_.empty()) {
            Engine::Localization::SelectLocale(localeIdentifier_);
        }
        // No change is announced then, so the tables are reloaded on this event instead.
        if (alreadySelected) GameStaticEvents::InvokeGameEvent(Settings::languageLoaded);
    }
    ShowSelectedLocale();
}

void GameSettings::ShowSelectedLocale() {
    if (Engine::Dropdown* list = window_.languageDropdown.get()) {
        // Without notifying, or the list would call ChangeLanguage for a language that is already
        // selected.
        list->SetValueWithoutNotify(Engine::Localization::SelectedIndex());
        list->RefreshShownValue();
    }
}

// Compares the start of the code: system "de" matches "de" and "de-AT", but system "de-AT" does
// not match plain "de". An unknown system language counts as "en".
bool GameSettings::MatchesSystemLanguage(std::string_view code) const {
    const std::string_view prefix = systemLanguage.empty() ? std::string_view("en") : std::string_view(systemLanguage);
    return code.substr(0, prefix.size()) == prefix;
}

Engine::Routine GameSettings::InitializeLocale() {
    co_await Engine::NextFrame();  // a record, if there is one, is loaded by then
    // A language from a record or from the player ends the routine here; the rest is for a first
    // start.
    if (!localeIdentifier_.empty()) co_return;
    // The detour through another language makes the selection after the wait a real change, even
    // if the system's language was selected from the beginning.
    SelectDifferentLocaleFromSystemLanguage();
    co_await Engine::WaitUntil([] { return LocalePreloader::Ready(); });
    SetLocaleFromSystemLanguage();
}

void GameSettings::SelectDifferentLocaleFromSystemLanguage() {
    const auto& locales = Engine::Localization::Locales();
    int matching = 0;
    int firstOther = -1;
    for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
        if (MatchesSystemLanguage(locales[static_cast<std::size_t>(i)].code))
            ++matching;
        else if (firstOther < 0)
            firstOther = i;
    }
    // For "en", "de", "fr" and system "de" this picks 0. If nothing matches it picks 1, since
    // SetLocaleFromSystemLanguage will then fall back to 0 and the two must differ.
    const int index = matching > 0 && firstOther >= 0 ? firstOther : 1;
    ChangeLanguage(index);
    languageSetInLoginScene_ = true;
    ShowSelectedLocale();
    Engine::Log::Info("First time loading: Locale set to different language than system: {}",
                      locales[static_cast<std::size_t>(index)].displayName);
}

// The first match in list order wins, so a general code should stand before its regional variants;
// without a match the first locale is taken.
void GameSettings::SetLocaleFromSystemLanguage() {
    const auto& locales = Engine::Localization::Locales();
    int index = 0;
    for (int i = 0; i < static_cast<int>(locales.size()); ++i)
        if (MatchesSystemLanguage(locales[static_cast<std::size_t>(i)].code)) {
            index = i;
            break;
        }
    ChangeLanguage(index);
    // Set again because a scene change during the wait would have cleared it.
    languageSetInLoginScene_ = true;
    ShowSelectedLocale();
    Engine::Log::Info("First time loading: Locale reset to system language: {}",
                      locales[static_cast<std::size_t>(index)].displayName);
}

}  // namespace Duskreach::Foundation
