/*
 * Starts the game through StartScripted and checks where that leaves the player. One start skips
 * the title and has to open a run whose settings window agrees with the save; the other keeps the
 * title and waits for Enter. The order of calls matters: the save is written first, then the start
 * is made, the frames run until the dungeon level plays, and only then does Escape open the
 * window.
 */
#include "app/scripted_start.h"

#include "engine/save/save_store.h"
#include "foundation/settings/game_settings.h"
#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "foundation/shared/settings.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Duskreach::App {
namespace {

using Foundation::GameSettings;
using Foundation::SettingsType;

// The start past the title that check runs use: the run opens, and the settings window that
// Escape brings up shows the defaults on a new save and the stored values on a saved one.
TEST(ScriptedStartTest, TheRunsSettingsWindowShowsTheDefaultsOnANewSaveAndTheRecordOnASavedOne) {
    struct Case {
        const char* name;
        std::optional<std::string> record;
        std::string music, sound, bloom, filter;
        int fpsToggle;
        bool screenShake, adsConsent;
    };
    // The last four columns are the window's state, not the record's raw values: a stored rate of
    // 90 turns up as toggle 2, and a new save has toggle 1 on.
    const Case cases[] = {
        {"new save", std::nullopt, "10", "14", "1", "1", 1, true, false},
        {"saved record",
         R"({"valueSettings":{"Fps":90,"MusicVolume":4,"SoundVolume":20,"Bloom":3,"PlayerDamageFilter":100},)"
         R"("toggleSettings":{"ScreenShake":false,"AdsDataConsent":true},"localeIdentifier":"en"})",
         "4", "20", "3", "100", 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TitleFixture game;
        if (c.record) {
            Engine::SaveStore store(game.storeFile());
            store.Set(Engine::SaveStore::kSceneIndependent, GameSettings::kRecordId, *c.record);
            // Stop here if the file was not written, since the checks below would otherwise
            // compare stored values with a window showing defaults.
            ASSERT_TRUE(store.Write());
        }
        StartScripted(game.world(), {.className = "Warrior"});
        // The start only sets the run going; the scene is sure to be there once the event for a
        // playing level has been counted.
        ASSERT_TRUE(game.StepUntil([&] { return game.Count(Foundation::Settings::playingDungeonLevel) > 0; }));
        ASSERT_EQ(game.activeScene(), "MainGameScene");
        game.Frames(30);

        game.Tap("escape");
        GameSettings& settings = GameSettings::Instance();
        ASSERT_TRUE(settings.SettingsOpened());
        game.Frames(20);
        const Foundation::SettingsWindowControls& w = settings.window();
        EXPECT_TRUE(w.settingsMenu->object().activeInHierarchy());
        EXPECT_EQ(w.musicVolumeText->text(), c.music);
        EXPECT_EQ(w.soundVolumeText->text(), c.sound);
        EXPECT_EQ(w.bloomText->text(), c.bloom);
        EXPECT_EQ(w.playerDamageFilterText->text(), c.filter);
        // The slider works in the units of the text, so a volume of 4 puts it at 4 and not at a
        // fraction of its length.
        EXPECT_FLOAT_EQ(w.musicSlider->value(), std::stof(c.music));
        // The toggles stand for one choice, so the one expected is on and all the others are off.
        for (std::size_t i = 0; i < w.fpsToggles.size(); ++i)
            EXPECT_EQ(w.fpsToggles[i]->isOn(), static_cast<int>(i) == c.fpsToggle) << "frame-rate toggle " << i;
        EXPECT_EQ(w.toggles.at(SettingsType::ScreenShake)->isOn(), c.screenShake);
        EXPECT_EQ(w.toggles.at(SettingsType::AdsDataConsent)->isOn(), c.adsConsent);
        // The saved record has no UpgradePause entry, yet the toggle is on as on a new save: a key
        // left out of a record keeps its default.
        EXPECT_TRUE(w.toggles.at(SettingsType::UpgradePause)->isOn());
        EXPECT_EQ(settings.GetValueSetting(SettingsType::MusicVolume), std::stoi(c.music)) << "what is shown is what is stored";
    }
}

// Without the skip nothing is chosen for the player: the title stays until it is played.
TEST(ScriptedStartTest, ABossRoomStartWithoutTheSkipLeavesTheTitleToThePlayer) {
    Testing::TitleFixture game;
    StartScripted(game.world(), {.bossRoom = true, .skipTitle = false});
    // Give a skip time to happen before looking, as the title would still be up right after the
    // start in either case.
    game.Frames(120);
    EXPECT_EQ(game.activeScene(), "LoginScene");
    // Enter is pressed only once the title shows its buttons; it then leads to the town and not
    // into a run.
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
}

}  // namespace
}  // namespace Duskreach::App
