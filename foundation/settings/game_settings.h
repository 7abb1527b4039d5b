#pragma once
// The player's settings: integer values and on/off toggles keyed by SettingsType, and the
// interface language. One instance for the whole process, saved as the record "GameSettings".
// Nothing writes a setting directly: a change is raised as OnSettingsValueChanged or
// OnSettingsToggled on the game event hub, stored here, and applied by whoever listens.
//
// A record from an older version that lacks some settings loads over the defaults, so those
// settings keep their default rather than reading as off or 0.
#include "engine/save/persistent_singleton.h"
#include "engine/text/localization.h"
#include "engine/flow/routine.h"
#include "engine/save/save_participant.h"
#include "foundation/settings/serialized_settings.h"
#include "foundation/settings/settings_window.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/rarity.h"

#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Foundation {

class GameSettings : public Engine::PersistentSingleton<GameSettings>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "GameSettings";
    static constexpr const char* kRecordId = "GameSettings";

    // Designer defaults.
    int defaultFps = 60;
    int defaultMusicVolume = 10;
    int defaultSoundVolume = 14;
    int defaultBloomIntensity = 1;
    // The device's language as a locale code ("de"); "" for one the game does not have. Read
    // from the system at creation; tests set it before the first frame.
    std::string systemLanguage;
    // The revives line of the window, followed by the number of revives left.
    Engine::LocalizedString revivesKey{"UI_Strings", "RevivesLeft"};

    // The frame rate the game asks for: value within 30..120, else -1 (the platform default).
    static int FrameRateFor(int value);

    int GetValueSetting(SettingsType type) const { return values_.Get(type, 0); }
    bool GetToggleSetting(SettingsType type) const { return toggles_.Get(type, false); }
    // Whether loot of that rarity passes the filter; Rarity None always passes.
    bool GetLootFilter(Gear::Rarity rarity) const;
    bool SettingsOpened() const { return settingsOpened_; }
    void SetSettingsOpened(bool opened) { settingsOpened_ = opened; }
    const Engine::OrderedMap<SettingsType, int>& valueSettings() const { return values_; }
    const Engine::OrderedMap<SettingsType, bool>& toggleSettings() const { return toggles_; }

    // The interface language. index is a position of the locale list; the language lists show
    // the first locale once more at the end, and that entry (index == count) selects it.
    void ChangeLanguage(int index);
    void SetLanguageInLoginScene() { languageSetInLoginScene_ = true; }
    bool languageSetInLoginScene() const { return languageSetInLoginScene_; }
    // The current locale code; empty until one was chosen or loaded.
    const std::string& localeIdentifier() const { return localeIdentifier_; }

    // Window operations, bound to its controls.
    void ChangeMusicVolume();
    void ChangeSoundVolume();
    void ChangeBloom();
    void ChangeGameFps(int value);
    void ChangePlayerDamageFilter();
    void ToggleSetting(SettingsType type, bool on);
    void QuitGame();
    void CloseApp();
    void QuitApplication();
    void CloseSettingsMenuButton();
    // The window's controls take the stored values (their callbacks store what they then hold).
    void SetUIValues();
    const SettingsWindowControls& window() const { return window_; }

    // Ends the run from the settings window: closes it, sets the run controller to QuitGame and
    // announces "GameOver". Nothing without a run controller.
    void QuitRun();
    // The window (when one is built): opening, closing and what it shows.
    void OpenSettingsMenu();
    void CloseSettingsMenu();

    // Save participant.
    std::string GetGuid() const override { return kRecordId; }
    std::string OnSave() override;
    // SerializedSettings' record written straight from the settings (saved at every floor's end).
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

protected:
    void OnInstanceCreate() override;
    void OnStart() override;

private:
    void HandleValueChanged(SettingsType type, int value);
    void HandleToggled(SettingsType type, bool toggle);
    void HandleGameEvent(std::string_view name);
    void StoreDefaults();
    Engine::Routine InitializeLocale();
    Engine::Routine CloseRoutine();
    void BindWindow();
    void InitializeDropdown();
    void ShowRevives();
    void SelectDifferentLocaleFromSystemLanguage();
    void SetLocaleFromSystemLanguage();
    bool MatchesSystemLanguage(std::string_view code) const;
    void ShowSelectedLocale();

    Engine::OrderedMap<SettingsType, int> values_;
    Engine::OrderedMap<SettingsType, bool> toggles_;
    std::string localeIdentifier_;
    bool languageSetInLoginScene_ = false;
    bool settingsOpened_ = false;
    bool started_ = false;
    SettingsWindowControls window_;
    Engine::RoutineHandle closing_;
    Engine::Connection revivesListener_;  // the revives line follows the language while the window is open
};

}  // namespace Duskreach::Foundation
