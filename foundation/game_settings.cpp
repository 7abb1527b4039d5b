/*
 * Keeps the player's settings in two maps, one of numbers and one of on/off toggles, plus a
 * language code, and applies the frame rate and language to the engine. Defaults are stored on
 * creation, events then change the maps, and OnSave and OnLoad turn them into JSON text and back.
 * When no language is stored, a routine started by OnStart picks one from the system language.
 * Once it has chosen, languageSetInLoginScene_ makes OnLoad leave the language alone until a scene
 * change clears the flag.
 */
#include "foundation/game_settings.h"

#include "engine/application.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/routine_scheduler.h"
#include "foundation/game_manager.h"
#include "foundation/game_static_events.h"
#include "foundation/locale_preloader.h"
#include "foundation/settings.h"
#include "foundation/utils.h"

namespace Duskreach::Foundation {
namespace {

// Toggles in the order a fresh record lists them.
constexpr SettingsType kToggleOrder[] = {
    SettingsType::CommonLoot,          SettingsType::UncommonLoot,       SettingsType::RareLoot,
    SettingsType::EpicLoot,            SettingsType::MythicLoot,         SettingsType::LegendaryLoot,
    SettingsType::SupremeLoot,         SettingsType::CardinalMovement,   SettingsType::ScreenShake,
    SettingsType::ChromaticAberration, SettingsType::DamageFlash,        SettingsType::HapticFeedback,
    SettingsType::DisplayLootName,     SettingsType::ShowLootVfx,        SettingsType::ShowEnemyHpBar,
    SettingsType::ShowEnemyLv,         SettingsType::ShowPassives,       SettingsType::ShowConditions,
    SettingsType::ShowDamageOnPlayer,  SettingsType::ShowHealingOnPlayer, SettingsType::ShowPlayerDamage,
    SettingsType::PlayerDamageFilter,  SettingsType::AdsDataConsent,     SettingsType::PlayEnemyAttacksSfx,
    SettingsType::PlayEnemyHealthSfx,  SettingsType::PlayEnemyStepsSfx,  SettingsType::UpgradePause};

// Rarity::None has no toggle; the empty result leaves the answer to GetLootFilter.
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

// Only 30 to 120, both ends included, pass through: 60 stays 60, while 29 and 144 both give -1.
int GameSettings::FrameRateFor(int value) { return value >= 30 && value <= 120 ? value : -1; }

// A rarity without a toggle is let through, so None gives true, while Epic gives what the EpicLoot
// toggle holds.
bool GameSettings::GetLootFilter(Gear::Rarity rarity) const {
    std::optional<SettingsType> toggle = LootToggle(rarity);
    return toggle ? GetToggleSetting(*toggle) : true;
}

void GameSettings::OnInstanceCreate() {
    GameStaticEvents::OnSettingsValueChanged.Subscribe(this, &GameSettings::HandleValueChanged);
    GameStaticEvents::OnSettingsToggled.Subscribe(this, &GameSettings::HandleToggled);
    GameStaticEvents::OnGameEvent.Subscribe(this, &GameSettings::HandleGameEvent);
    // Must be set before InitializeLocale runs, since MatchesSystemLanguage compares each locale
    // with it.
    systemLanguage = Engine::Localization::SystemLocaleCode();
    StoreDefaults();
    settingsOpened_ = false;
}

// Undoes the three subscriptions of OnInstanceCreate, so that no event reaches an instance that is
// gone.
void GameSettings::OnInstanceDestroy() {
    GameStaticEvents::OnSettingsValueChanged.Unsubscribe(this, &GameSettings::HandleValueChanged);
    GameStaticEvents::OnSettingsToggled.Unsubscribe(this, &GameSettings::HandleToggled);
    GameStaticEvents::OnGameEvent.Unsubscribe(this, &GameSettings::HandleGameEvent);
}

// Clears both maps first, so no entry of an earlier state survives; OnLoad relies on this before
// it lays a record on top.
void GameSettings::StoreDefaults() {
    Engine::Application::SetTargetFrameRate(FrameRateFor(defaultFps));
    values_.clear();
    toggles_.clear();
    values_[SettingsType::Fps] = defaultFps;
    values_[SettingsType::MusicVolume] = defaultMusicVolume;
    values_[SettingsType::SoundVolume] = defaultSoundVolume;
    values_[SettingsType::Bloom] = defaultBloomIntensity;
    // This type is held in both maps: as the number 0 here, and as a toggle that starts on through
    // kToggleOrder.
    values_[SettingsType::PlayerDamageFilter] = 0;
    // Each listed toggle starts on except AdsDataConsent, which stays off until an event or a
    // loaded record turns it on.
    for (SettingsType type : kToggleOrder) toggles_[type] = type != SettingsType::AdsDataConsent;
}

// A duplicate instance or a second call ends at the first line, so an instance starts its locale
// routine at most once.
void GameSettings::OnStart() {
    if (isDuplicate() || started_) return;
    started_ = true;
    ShowSelectedLocale();
    Engine::Routines::Start(*this, InitializeLocale());
}

void GameSettings::HandleValueChanged(SettingsType type, int value) {
    values_[type] = value;
    if (type == SettingsType::Fps) Engine::Application::SetTargetFrameRate(value);
}

void GameSettings::HandleToggled(SettingsType type, bool toggle) { toggles_[type] = toggle; }

void GameSettings::HandleGameEvent(std::string_view name) {
    // With the flag cleared by a scene change, the next OnLoad takes the language from its record
    // again.
    if (Utils::Is(name, Settings::sceneChanging))
        languageSetInLoginScene_ = false;
    else if (Utils::Is(name, Settings::openSettingsMenu))
        OpenSettingsMenu();
    else if (Utils::Is(name, Settings::closeSettingsMenu))
        CloseSettingsMenu();
}

void GameSettings::OpenSettingsMenu() { settingsOpened_ = true; }

void GameSettings::CloseSettingsMenu() { settingsOpened_ = false; }

// Does nothing without a GameManager. The close event comes back through HandleGameEvent and
// clears settingsOpened_. The state is set before the game-over event is raised, so its listeners
// already find QuitGame.
void GameSettings::QuitRun() {
    GameManager* run = GameManager::Instance();
    if (!run) return;
    GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    run->gameState = GameState::QuitGame;
    GameStaticEvents::InvokeGameEvent(Settings::gameOver);
}

// With three locales, 0 to 2 select directly, 3 wraps to 0, and -1 or 4 is logged and changes
// nothing. With an empty list even the wrapped 0 is refused, as it is not below the count.
void GameSettings::ChangeLanguage(int index) {
    const auto& locales = Engine::Localization::Locales();
    const int count = static_cast<int>(locales.size());
    if (index == count) index = 0;  // the lists' extra last entry names the first locale again
    if (index < 0 || index >= count) {
        Engine::Log::Error("There is no language at position {}; the language stays {}.", index,
                           Engine::Localization::SelectedLocale().code);
        return;
    }
    localeIdentifier_ = locales[static_cast<std::size_t>(index)].code;
    Engine::Localization::SelectLocale(index);
}

std::string GameSettings::OnSave() {
    SerializedSettings record;
    record.valueSettings = values_;
    record.toggleSettings = toggles_;
    // The field is left out while no language is chosen; OnLoad reads its absence as an empty
    // code.
    if (!localeIdentifier_.empty()) record.localeIdentifier = localeIdentifier_;
    return Engine::ToJsonText(record);
}

// Parsing comes before StoreDefaults, so text that cannot be parsed leaves the current settings as
// they were.
void GameSettings::OnLoad(const std::string& text) {
    SerializedSettings record;
    std::string error;
    if (!Engine::FromJsonText(text, record, &error)) {
        Engine::Log::Error("Failed to deserialize game settings: {}", error);
        return;
    }
    // Over the defaults, so that settings an older record lacks keep their default.
    StoreDefaults();
    for (const auto& [type, value] : record.valueSettings) values_[type] = value;
    for (const auto& [type, toggle] : record.toggleSettings) toggles_[type] = toggle;
    // StoreDefaults has just applied the default rate, so the merged one has to be applied after
    // it.
    Engine::Application::SetTargetFrameRate(FrameRateFor(GetValueSetting(SettingsType::Fps)));

    if (!languageSetInLoginScene_) {
        localeIdentifier_ = record.localeIdentifier.value_or("");
        // Taken before SelectLocale runs, because afterwards a repeated language could not be told
        // from a new one.
        const bool alreadySelected = localeIdentifier_ == Engine::Localization::SelectedLocale().code;
        if (!localeIdentifier_.empty() && Engine::Localization::IndexOf(localeIdentifier_) < 0) {
            Engine::Log::Error("Failed to deserialize game settings: unknown language '{}'", localeIdentifier_);
            // An empty code counts as no choice, so InitializeLocale, if it has not checked yet,
            // goes on to the system language.
            localeIdentifier_.clear();
        } else if (!localeIdentifier_.empty()) {
            Engine::Localization::SelectLocale(localeIdentifier_);
        }
        // No change is announced then, so the tables are reloaded on this event instead.
        if (alreadySelected) GameStaticEvents::InvokeGameEvent(Settings::languageLoaded);
    }
    ShowSelectedLocale();
}

void GameSettings::ShowSelectedLocale() {}

// Compares as many characters as the system code has: a system "en" matches "en-US", but a system
// "en-US" does not match a plain "en". An empty system code counts as "en".
bool GameSettings::MatchesSystemLanguage(std::string_view code) const {
    const std::string_view prefix = systemLanguage.empty() ? std::string_view("en") : std::string_view(systemLanguage);
    return code.substr(0, prefix.size()) == prefix;
}

// A stored language ends the routine after one frame. Otherwise a different language is selected
// first and the system's once the preloader is ready, which makes the second selection a real
// change; selecting the current language again announces nothing.
Engine::Routine GameSettings::InitializeLocale() {
    co_await Engine::NextFrame();  // a record, if there is one, is loaded by then
    if (!localeIdentifier_.empty()) co_return;
    SelectDifferentLocaleFromSystemLanguage();
    co_await Engine::WaitUntil([] { return LocalePreloader::Ready(); });
    SetLocaleFromSystemLanguage();
}

// With system code "de" and locales en, de, fr, one matches and firstOther is 0, so en is
// selected, and SetLocaleFromSystemLanguage later moves to de at 1. If none or all match, 1 is
// used here and 0 there, so the two steps still differ.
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
    const int index = matching > 0 && firstOther >= 0 ? firstOther : 1;
    ChangeLanguage(index);
    languageSetInLoginScene_ = true;
    ShowSelectedLocale();
    Engine::Log::Info("First time loading: Locale set to different language than system: {}",
                      locales[static_cast<std::size_t>(index)].displayName);
}

// The first match in list order wins: for "en", whichever of en-US and en-GB is listed first.
// Without a match the index stays 0.
void GameSettings::SetLocaleFromSystemLanguage() {
    const auto& locales = Engine::Localization::Locales();
    int index = 0;
    for (int i = 0; i < static_cast<int>(locales.size()); ++i)
        if (MatchesSystemLanguage(locales[static_cast<std::size_t>(i)].code)) {
            index = i;
            break;
        }
    ChangeLanguage(index);
    languageSetInLoginScene_ = true;
    ShowSelectedLocale();
    Engine::Log::Info("First time loading: Locale reset to system language: {}",
                      locales[static_cast<std::size_t>(index)].displayName);
}

}  // namespace Duskreach::Foundation
