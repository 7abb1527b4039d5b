/*
 * Checks how GameSettings holds, saves, loads, applies and shows the player's settings. A setting
 * can change through an event, through a JSON record given to OnLoad or through a control of the
 * settings window, and all three end in the same stored values, which the getters and OnSave read.
 * Settings, selected language and save state are shared by the whole process, so the fixture
 * resets the language and the save system around its tests and gives each one its own world. What
 * a rejected record does to the file is tested through a full title start instead.
 */
#include "foundation/settings/game_settings.h"

#include "engine/canvas/text.h"
#include "engine/platform/application.h"
#include "engine/text/localization.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/text/locale_preloader.h"
#include "foundation/settings/settings_toggles.h"
#include "foundation/shared/utils.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"
#include "assembly/login_manager.h"
#include "support/log_capture.h"
#include "support/title_fixture.h"
#include "foundation/settings/setting_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

// The comparison is byte for byte, so the order of the keys counts as much as the values, and a
// setting added, moved or given another default changes this text. PlayerDamageFilter stands in
// both maps, and AdsDataConsent is the one toggle that starts off. The locale is null as long as
// no language has been chosen.
constexpr const char* kFreshRecord =
    R"({"valueSettings":{"Fps":60,"MusicVolume":10,"SoundVolume":14,"Bloom":1,"PlayerDamageFilter":0},)"
    R"("toggleSettings":{"CommonLoot":true,"UncommonLoot":true,"RareLoot":true,"EpicLoot":true,"MythicLoot":true,)"
    R"("LegendaryLoot":true,"SupremeLoot":true,"CardinalMovement":true,"ScreenShake":true,"ChromaticAberration":true,)"
    R"("DamageFlash":true,"HapticFeedback":true,"DisplayLootName":true,"ShowLootVfx":true,"ShowEnemyHpBar":true,)"
    R"("ShowEnemyLv":true,"ShowPassives":true,"ShowConditions":true,"ShowDamageOnPlayer":true,)"
    R"("ShowHealingOnPlayer":true,"ShowPlayerDamage":true,"PlayerDamageFilter":true,"AdsDataConsent":false,)"
    R"("PlayEnemyAttacksSfx":true,"PlayEnemyHealthSfx":true,"PlayEnemyStepsSfx":true,"UpgradePause":true},)"
    R"("localeIdentifier":null})";

// The scenes are empty because these tests need only their names and the act of loading them.
// GoogleTest builds a new fixture object for each test, and TearDown runs while the world is still
// alive.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Localization::Reset();
        world.scenes().Register("LoginScene", [](Engine::World&) {});
        world.scenes().Register("TownScene", [](Engine::World&) {});
        world.scenes().Load("LoginScene");
    }
    void TearDown() override {
        Engine::Localization::Reset();
        Engine::SaveSystem::Reset();
    }
    // A step is 0.02 seconds, so Frames(20) lets 0.4 seconds pass.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }

    Engine::World world;
};

TEST_F(GameSettingsTest, AFreshRecordListsTheDefaultsInOrderAndReadsBackWhole) {
    GameSettings& settings = GameSettings::Instance();
    EXPECT_EQ(settings.OnSave(), kFreshRecord);

    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::MusicVolume, 3);
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::HapticFeedback, false);
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::AdsDataConsent, true);
    // The language is chosen by its position in the list; position 2 is "de", as the last check of
    // this test shows.
    settings.ChangeLanguage(2);
    const std::string saved = settings.OnSave();

    // Once the destruction is flushed, Instance() gives a new object that knows only the defaults,
    // so the changed values can come only from the saved text. The old reference must not be used
    // from here on.
    world.Destroy(settings.object());
    world.FlushDestroyed();
    GameSettings& again = GameSettings::Instance();
    again.OnLoad(saved);
    EXPECT_EQ(again.OnSave(), saved);
    EXPECT_EQ(again.GetValueSetting(SettingsType::MusicVolume), 3);
    EXPECT_FALSE(Foundation::IsOn(SettingsType::HapticFeedback));
    EXPECT_TRUE(Foundation::IsOn(SettingsType::AdsDataConsent));
    EXPECT_EQ(again.localeIdentifier(), "de");
}

// Written straight from the settings, the text stays the record document's, byte for byte.
TEST_F(GameSettingsTest, TheSavedTextIsTheRecordsDocument) {
    GameSettings& settings = GameSettings::Instance();
    // The settings are captured by reference, so each call builds the record from what is loaded
    // at that moment and can be used again after every OnLoad.
    const auto document = [&] {
        SerializedSettings record;
        record.valueSettings = settings.valueSettings();
        record.toggleSettings = settings.toggleSettings();
        // An empty locale leaves the field unset, which is written as null rather than as an empty
        // text.
        if (!settings.localeIdentifier().empty()) record.localeIdentifier = settings.localeIdentifier();
        return Engine::ToJsonText(record);
    };
    // The records cover empty maps, a missing toggle map, a missing locale and the two ends of a
    // 32-bit int. An Fps of 2147483647 is no usable frame rate, yet the stored number must be
    // written back unchanged.
    const char* records[] = {
        R"({"valueSettings":{},"toggleSettings":{},"localeIdentifier":null})",
        R"({"valueSettings":{"Fps":2147483647,"MusicVolume":-2147483648},"toggleSettings":{"ShowHealingOnPlayer":false}})",
        R"({"valueSettings":{"PlayerDamageFilter":3},"localeIdentifier":"pt-BR"})",
    };
    EXPECT_EQ(settings.OnSave(), document()) << "the defaults";
    for (const char* record : records) {
        settings.OnLoad(record);
        EXPECT_EQ(settings.OnSave(), document()) << record;
    }
}

TEST_F(GameSettingsTest, SettingsAnOlderRecordLacksKeepTheirDefaults) {
    GameSettings& settings = GameSettings::Instance();
    settings.OnLoad(R"({"valueSettings":{"Fps":30},"toggleSettings":{"ScreenShake":false},"localeIdentifier":"en"})");
    EXPECT_EQ(settings.GetValueSetting(SettingsType::Fps), 30);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::MusicVolume), 10);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::SoundVolume), 14);
    EXPECT_FALSE(settings.GetToggleSetting(SettingsType::ScreenShake));
    EXPECT_TRUE(settings.GetToggleSetting(SettingsType::HapticFeedback));
    EXPECT_TRUE(settings.GetToggleSetting(SettingsType::UpgradePause));

    // Each load starts from the defaults and not from the previous state: Fps goes from 30 back to
    // 60 and ScreenShake is on again, though this record mentions neither.
    settings.OnLoad(R"({"localeIdentifier":"en"})");  // no maps at all
    EXPECT_EQ(settings.GetValueSetting(SettingsType::Fps), 60);
    EXPECT_TRUE(settings.GetToggleSetting(SettingsType::ScreenShake));
}

TEST_F(GameSettingsTest, FrameRatesOutside30To120AskForThePlatformDefault) {
    // Both ends belong to the range: 30 and 120 are kept, while 29 and 121 become -1, which asks
    // for the platform's own rate.
    const std::vector<std::pair<int, int>> cases = {{29, -1}, {30, 30}, {60, 60}, {120, 120}, {121, -1}, {0, -1}};
    GameSettings& settings = GameSettings::Instance();
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(GameSettings::FrameRateFor(value), expected) << value;
        // The same value goes through a loaded record too, to show that loading applies the result
        // of FrameRateFor to the application and not the raw number.
        settings.OnLoad(R"({"valueSettings":{"Fps":)" + std::to_string(value) + "}}");
        EXPECT_EQ(Engine::Application::targetFrameRate(), expected) << value;
    }
    // A change event applies its value unchanged.
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::Fps, 90);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 90);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::Fps), 90);
}

TEST_F(GameSettingsTest, AnUnreadableRecordIsLoggedAndLeavesTheSettingsAsTheyWere) {
    GameSettings& settings = GameSettings::Instance();
    // Bloom is moved from its default of 1 to 4, so a failed load that fell back to the defaults
    // would be noticed.
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::Bloom, 4);
    Testing::LogCapture log;
    settings.OnLoad("{not json");
    // This one is well-formed JSON with a text where a number belongs, so it fails at the
    // conversion and not at the parsing. Both failures are logged with the same opening words,
    // hence the count of 2.
    settings.OnLoad(R"({"valueSettings":{"Fps":"sixty"}})");
    EXPECT_EQ(log.Count("Failed to deserialize game settings: "), 2);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::Bloom), 4);
}

// A record of the wrong shape is the player's file all the same: like every other record it
// stops the saves, so the next save does not put the defaults in its place.
TEST(GameSettingsStoreTest, ARecordOfTheWrongShapeIsKeptInTheStore) {
    // All four are valid JSON that does not fit: a list in place of the value map, a list as the
    // whole record, 1e10, which is beyond the largest int of 2147483647, and a bare text. In the
    // first, the toggle map is readable, but the record is still refused as a whole.
    for (const char* record : {R"({"valueSettings":[1,2],"toggleSettings":{"ScreenShake":false}})", R"([1,2,3])",
                               R"({"valueSettings":{"Fps":1e10}})", R"("text")"}) {
        Testing::TitleFixture game;
        {
            // The record is put in the file before the game starts, and the store goes out of
            // scope first, so the game finds it as it would find a player's earlier file.
            Engine::SaveStore store(game.storeFile());
            store.Set(Engine::SaveStore::kSceneIndependent, GameSettings::kRecordId, record);
            ASSERT_TRUE(store.Write());
        }
        Testing::LogCapture log;
        game.Start();
        ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); })) << record;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize game settings")) << record;
        EXPECT_TRUE(Engine::SaveSystem::loadFailed()) << record;
        // A normal save is asked for after the failed load. The file is then read through a new
        // store, so the comparison is with what is on disk and not with anything held in memory.
        Engine::SaveSystem::Raise(Engine::SaveSystem::kSave);
        Engine::SaveStore after(game.storeFile());
        ASSERT_EQ(after.Read(), Engine::SaveStore::ReadResult::Read);
        EXPECT_EQ(after.Get(Engine::SaveStore::kSceneIndependent, GameSettings::kRecordId), record);
    }
}

TEST_F(GameSettingsTest, ALoadedLanguageIsSelectedOrAnnouncedWhenItIsAlreadyTheSelectedOne) {
    GameSettings& settings = GameSettings::Instance();
    std::vector<std::string> events;
    Engine::Connections listening;
    listening += GameStaticEvents::OnGameEvent.Subscribe([&events](std::string_view n) { events.emplace_back(n); });

    // English is already selected after the reset, so no change of language would tell listeners
    // that loading is done; the event does that instead. Russian is a real change, and no such
    // event is raised for it.
    settings.OnLoad(R"({"localeIdentifier":"en"})");
    EXPECT_EQ(events, (std::vector<std::string>{"LanguageLoaded"}));
    events.clear();
    settings.OnLoad(R"({"localeIdentifier":"ru"})");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Engine::Localization::SelectedLocale().code, "ru");

    // A language chosen in the title scene stands until the next scene change.
    settings.ChangeLanguage(Engine::Localization::IndexOf("es"));
    // This marks the language as chosen by the player, so the French of the next record is ignored
    // and Spanish stays. The SceneChange event lifts the mark, and the same record then takes
    // effect.
    settings.SetLanguageInLoginScene();
    settings.OnLoad(R"({"localeIdentifier":"fr"})");
    EXPECT_EQ(Engine::Localization::SelectedLocale().code, "es");
    GameStaticEvents::InvokeGameEvent("SceneChange");
    settings.OnLoad(R"({"localeIdentifier":"fr"})");
    EXPECT_EQ(Engine::Localization::SelectedLocale().code, "fr");
    listening.Clear();
}

TEST_F(GameSettingsTest, TheExtraLastLanguageEntrySelectsTheFirstLanguageAndNothingPastItIsUsed) {
    GameSettings& settings = GameSettings::Instance();
    const int count = static_cast<int>(Engine::Localization::Locales().size());
    // Another language is selected first, so that ending at position 0 is a real change and not
    // the starting state.
    settings.ChangeLanguage(3);
    // Valid positions run from 0 to count - 1. The position count itself is the extra entry and
    // leads to 0, while count + 1 and -1 are refused with a log line and leave the selection
    // alone.
    settings.ChangeLanguage(count);
    EXPECT_EQ(Engine::Localization::SelectedIndex(), 0);
    Testing::LogCapture log;
    settings.ChangeLanguage(count + 1);
    settings.ChangeLanguage(-1);
    EXPECT_EQ(Engine::Localization::SelectedIndex(), 0);
    EXPECT_EQ(log.Count("There is no language at position"), 2);
    // A rarity of None has no toggle of its own and passes the filter.
    EXPECT_TRUE(settings.GetLootFilter(Gear::Rarity::None));
}

TEST_F(GameSettingsTest, AFirstStartGoesToAnotherLanguageThenToTheSystemOneOnceTheTablesAreIn) {
    struct Case {
        const char* system;
        const char* first;
        const char* firstName;
        const char* last;
        const char* lastName;
    };
    // The first step must differ from the final language, or no change would take place. It is
    // English on the way to German, but French when the final language is English.
    for (const Case& c : {Case{"de", "en", "English", "de", "Deutsch"}, Case{"", "fr", "Français", "en", "English"}}) {
        Engine::Localization::Reset();
        Engine::Localization::SelectLocale("it");  // somewhere else, so that both steps change it
        // Each case needs a first start of its own, so it gets a separate world with new settings
        // in it.
        Engine::World local;
        local.scenes().Register("LoginScene", [](Engine::World&) {});
        local.scenes().Load("LoginScene");
        LocalePreloader::Instance();
        GameSettings& settings = GameSettings::Instance();
        // The system language is replaced before any frame is stepped, because the choice is made
        // during the steps that follow.
        settings.systemLanguage = c.system;
        Testing::LogCapture log(Engine::LogLevel::Info);
        std::vector<std::string> selected;
        Engine::Connections listening;
        listening += Engine::Localization::LocaleChanged().Subscribe([&selected](const Engine::Locale& l) { selected.push_back(l.code); });
        for (int i = 0; i < 6; ++i) local.Step(0.02f);
        listening.Clear();
        // The whole list is compared, so the order counts and a third change of language would
        // fail as well.
        EXPECT_EQ(selected, (std::vector<std::string>{c.first, c.last})) << c.system;
        EXPECT_TRUE(log.Contains(std::string("First time loading: Locale set to different language than system: ") + c.firstName));
        EXPECT_TRUE(log.Contains(std::string("First time loading: Locale reset to system language: ") + c.lastName));
        EXPECT_TRUE(settings.languageSetInLoginScene());
    }
}

TEST_F(GameSettingsTest, ALoadedRecordSkipsTheFirstStartLanguageChoice) {
    GameSettings& settings = GameSettings::Instance();
    // With this system language a first-start choice would end at German. The five frames give it
    // time to happen, and Portuguese must still be selected afterwards.
    settings.systemLanguage = "de";
    settings.OnLoad(R"({"localeIdentifier":"pt"})");
    Frames(5);
    EXPECT_EQ(Engine::Localization::SelectedLocale().code, "pt");
}

TEST_F(GameSettingsTest, TheWindowShowsTheStoredSettingsAndItsControlsStoreWhatTheyHold) {
    GameSettings& settings = GameSettings::Instance();
    settings.OnLoad(R"({"valueSettings":{"Fps":60,"MusicVolume":7,"PlayerDamageFilter":100},"toggleSettings":{"ScreenShake":false}})");
    const SettingsWindowControls& w = settings.window();
    ASSERT_EQ(w.fpsToggles.size(), 4u);
    EXPECT_FALSE(w.fpsToggles[0]->isOn());
    EXPECT_TRUE(w.fpsToggles[1]->isOn()) << "60 frames a second is the second toggle";
    EXPECT_FLOAT_EQ(w.musicSlider->value(), 7.f);
    EXPECT_EQ(w.musicVolumeText->text(), "7");
    // The slider holds the power of ten and the setting holds the number itself: a stored 100 puts
    // the slider at 2, and moving the slider to 3 stores 1000, shown as "1,000".
    EXPECT_FLOAT_EQ(w.playerDamageFilterSlider->value(), 2.f);
    EXPECT_EQ(w.playerDamageFilterText->text(), "100");
    EXPECT_FALSE(w.toggles.at(SettingsType::ScreenShake)->isOn());
    EXPECT_TRUE(w.toggles.at(SettingsType::HapticFeedback)->isOn()) << "a toggle the record lacks keeps its default";

    w.soundSlider->SetValue(3.f);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::SoundVolume), 3);
    w.playerDamageFilterSlider->SetValue(3.f);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::PlayerDamageFilter), 1000);
    EXPECT_EQ(w.playerDamageFilterText->text(), "1,000");
    // The four toggles stand for fixed rates by position: index 1 is 60 and index 3 is 120.
    // Switching one on stores its rate and applies it to the application at once.
    w.fpsToggles[3]->SetIsOn(true);
    EXPECT_EQ(settings.GetValueSetting(SettingsType::Fps), 120);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 120);
    w.toggles.at(SettingsType::UpgradePause)->SetIsOn(false);
    EXPECT_FALSE(settings.GetToggleSetting(SettingsType::UpgradePause));
}

TEST_F(GameSettingsTest, EveryToggleSettingIsInTheWindowAndItsControlStoresWhatItHolds) {
    GameSettings& settings = GameSettings::Instance();
    const SettingsWindowControls& w = settings.window();
    std::size_t shown = 0;
    for (const SettingsToggle& toggle : kSettingsToggles) {
        const std::string name = Engine::EnumName(toggle.type);
        EXPECT_EQ(settings.GetToggleSetting(toggle.type), toggle.defaultOn) << name;
        // The damage filter is in the table but has no toggle in the window, so it is tested
        // through its slider, where 1 stores 10, and left out of the count.
        if (toggle.type == SettingsType::PlayerDamageFilter) {
            EXPECT_FALSE(toggle.windowToggle) << "the filter is a value; its toggle entry is read by nobody";
            ASSERT_TRUE(w.playerDamageFilterSlider) << "its control is the damage-filter slider";
            w.playerDamageFilterSlider->SetValue(1.f);
            EXPECT_EQ(settings.GetValueSetting(SettingsType::PlayerDamageFilter), 10);
            continue;
        }
        EXPECT_TRUE(toggle.windowToggle) << name;
        const auto it = w.toggles.find(toggle.type);
        ASSERT_NE(it, w.toggles.end()) << name << " has no toggle in the window";
        Engine::Toggle& control = *it->second;
        EXPECT_EQ(control.object().name(), name);
        // Two flips try both states whatever the default is, and leave the toggle as it was found.
        for (int flip = 0; flip < 2; ++flip) {
            control.SetIsOn(!control.isOn());
            EXPECT_EQ(settings.GetToggleSetting(toggle.type), control.isOn()) << name;
        }
        ++shown;
    }
    // The table has 27 entries, and without the damage filter 26 are left. A new toggle setting
    // needs a control in the window and a higher number here.
    EXPECT_EQ(shown, 26u);
    // Each counted entry was found in the window's map, so equal sizes mean that the map holds
    // nothing else.
    EXPECT_EQ(w.toggles.size(), shown) << "the window has no toggle the table lacks";
}

// A player reads "Enemy health bars", not the setting's name "ShowEnemyHpBar".
TEST_F(GameSettingsTest, EveryToggleOfTheWindowHasAReadableText) {
    const SettingsWindowControls& w = GameSettings::Instance().window();
    for (const SettingsToggle& toggle : kSettingsToggles) {
        if (!toggle.windowToggle) continue;
        const SettingsType type = toggle.type;
        const std::string name(Engine::EnumName(type));
        ASSERT_TRUE(w.toggles.contains(type)) << name;
        const Engine::Text* label = w.toggles.at(type)->object().FindChild("Label")->GetComponent<Engine::Text>();
        ASSERT_NE(label, nullptr) << name;
        EXPECT_TRUE(Engine::Localization::HasString("UI_Strings", name)) << name;
        EXPECT_EQ(label->text(), Engine::Localization::GetString("UI_Strings", name));
        // A label that merely shows the setting's name would be a missing translation, so the text
        // has to differ from the key.
        EXPECT_NE(label->text(), name);
    }
    // The literal is the English text, which applies because the reset in SetUp leaves English
    // selected and no frame is stepped here.
    EXPECT_EQ(w.toggles.at(SettingsType::ShowEnemyHpBar)->object().FindChild("Label")->GetComponent<Engine::Text>()->text(),
              "Enemy health bars");
}

TEST_F(GameSettingsTest, OutsideARunTheWindowHasNoQuitButtonsAndQuitRunDoesNothing) {
    GameSettings& settings = GameSettings::Instance();
    world.scenes().Load("TownScene");
    GameStaticEvents::InvokeGameEvent("OpenSettings");
    const SettingsWindowControls& w = settings.window();
    EXPECT_TRUE(settings.SettingsOpened());
    EXPECT_TRUE(w.settingsMenu->object().activeSelf());
    EXPECT_FALSE(w.quitButton->object().activeSelf());
    EXPECT_FALSE(w.closeAppButton->object().activeSelf());
    EXPECT_FALSE(w.revivesInfo->activeSelf());
    // The menu is active at once but fades in, so its alpha is read only after 0.4 seconds.
    // Closing works the same way: the object is switched off once the time for the fade has
    // passed.
    Frames(20);
    EXPECT_FLOAT_EQ(w.settingsMenu->alpha, 1.f);

    std::vector<std::string> events;
    Engine::Connections listening;
    // Listening starts after the window has been opened, so an empty list means that QuitRun
    // itself raised no event.
    listening += GameStaticEvents::OnGameEvent.Subscribe([&events](std::string_view n) { events.emplace_back(n); });
    settings.QuitRun();
    EXPECT_TRUE(events.empty());
    GameStaticEvents::InvokeGameEvent("CloseSettings");
    listening.Clear();
    Frames(20);
    EXPECT_FALSE(settings.SettingsOpened());
    EXPECT_FALSE(w.settingsMenu->object().activeSelf());
}

TEST_F(GameSettingsTest, InARunTheWindowShowsTheRevivesLeft) {
    world.scenes().Register("MainGameScene", [](Engine::World& w) {
        w.CreateObject("GameManager").AddComponent<GameManager>().SetRevivesLeft(1);
    });
    GameSettings& settings = GameSettings::Instance();
    world.scenes().Load("MainGameScene");
    ASSERT_NE(GameManager::Instance(), nullptr);
    // The number is set before the menu is opened, since the text checked below is the one shown
    // on opening.
    GameManager::Instance()->SetRevivesLeft(1);
    settings.OpenSettingsMenu();
    const SettingsWindowControls& w = settings.window();
    EXPECT_TRUE(w.revivesInfo->activeSelf());
    EXPECT_TRUE(w.quitButton->object().activeSelf());
    ASSERT_FALSE(w.revivesText->text().empty());
    // Only the last character is compared, which leaves the words before the number free to change
    // with the language. It works for a number of one digit.
    EXPECT_EQ(w.revivesText->text().back(), '1');
}

}  // namespace
}  // namespace Duskreach::Foundation
