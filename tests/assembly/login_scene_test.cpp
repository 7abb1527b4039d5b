#include "assembly/login_scene.h"

#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/save/save_store.h"
#include "assembly/game_manager.h"
#include "foundation/settings/game_settings.h"
#include "assembly/login_manager.h"
#include "assembly/player_account_data.h"
#include "assembly/player_account_manager.h"
#include "foundation/settings/serialized_settings.h"
#include "foundation/shared/settings.h"
#include "foundation/feedback/tower_entrance.h"
#include "support/log_capture.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include "engine/text/localization.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::TitleFixture;

// A store as an earlier session left it: the warrior unlocked, the language English, and, when
// asked for, a run on floor index 2 with one revive left that can be continued.
void WriteEarlierSession(const TitleFixture& game, bool withRun) {
    PlayerAccountData account = TitleFixture::ReturningAccount();
    if (withRun) {
        account.validSaveData = true;
        account.towerSaveData.floor = 2;
        account.towerSaveData.revivesLeft = 1;
        account.towerSaveData.validSave = true;
    }
    SerializedSettings settings;
    settings.localeIdentifier = "en";
    ASSERT_TRUE(game.WriteAccount(account, {{"GameSettings", Engine::ToJsonText(settings)}}));
}

void EnterTheTowerFromTheTown(TitleFixture& game) { ASSERT_TRUE(game.EnterTowerFromTown()); }

// The ship captain is used with the gamepad's west button; his floor buttons and the town's
// question are answered with south, and east answers no.
TEST(LoginSceneTest, TheGamepadsButtonsEnterTheTowerFromTheTown) {
    TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad, "Pad");
    auto tap = [&](std::string_view button) {
        pad.Press(button);
        game.Frames(1);
        pad.Release(button);
        game.Frames(1);
    };
    tap("buttonSouth");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    tap("buttonEast");  // the first visit offers the town's tour: east skips it
    game.Frames(20);
    ASSERT_TRUE(game.WalkTo("Character_ShipCaptain", "Ship captain"));
    tap("buttonWest");
    ASSERT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Floor 1").has_value(); }, 3.f));
    // The town asks first: east answers no and leaves the player in the town, south answers yes.
    tap("buttonSouth");
    game.Frames(5);
    tap("buttonEast");
    game.Frames(30);
    EXPECT_EQ(game.activeScene(), "TownScene");
    TowerEntrance* entrance = game.world().FindObjectOfType<TowerEntrance>();
    ASSERT_TRUE(entrance && !entrance->entering());
    tap("buttonSouth");
    game.Frames(5);
    tap("buttonSouth");
    EXPECT_TRUE(game.StepUntil([&] { return game.activeScene() == "MainGameScene"; }));
}

// Quit run on the title, then Start and the tower: a new run on the first floor, not the old one.
TEST(LoginSceneTest, ARunQuitOnTheTitleIsNotContinuedThroughTheTown) {
    TitleFixture game;
    WriteEarlierSession(game, true);
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    EXPECT_EQ(game.title()->startText->text(), "Continue");
    game.title()->quitButton->onClick.Invoke();
    game.Frames(30);
    game.title()->QuitRun();
    game.Frames(30);
    EXPECT_EQ(game.title()->startText->text(), "Start");
    game.Tap("enter");
    EnterTheTowerFromTheTown(game);

    GameManager* run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetCurrentFloor(), 1) << "a new run starts on the first floor";
    EXPECT_EQ(run->GetRevivesLeft(), 2);
    ASSERT_TRUE(game.StoredAccount().has_value());
    EXPECT_FALSE(game.StoredAccount()->validSaveData) << "the town saved before the tower and dropped the old run";
    EXPECT_FALSE(game.StoredAccount()->towerSaveData.validSave);
}

// A language picked on the title is the language of the town and the run, and of the next start.
TEST(LoginSceneTest, ALanguagePickedOnTheTitleIsKept) {
    TitleFixture game;
    WriteEarlierSession(game, false);
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    ASSERT_EQ(Engine::Localization::SelectedLocale().code, "en");
    const int french = Engine::Localization::IndexOf("fr");
    ASSERT_GE(french, 0);
    game.title()->ChangeLanguage(french);
    game.Frames(5);
    ASSERT_EQ(Engine::Localization::SelectedLocale().code, "fr");

    Engine::SaveStore store(game.storeFile());
    ASSERT_EQ(store.Read(), Engine::SaveStore::ReadResult::Read);
    std::optional<std::string> text = store.Get(Engine::SaveStore::kSceneIndependent, "GameSettings");
    SerializedSettings saved;
    ASSERT_TRUE(text && Engine::FromJsonText(*text, saved));
    EXPECT_EQ(saved.localeIdentifier.value_or(""), "fr") << "the choice is saved when it is made";

    game.Tap("enter");
    EnterTheTowerFromTheTown(game);
    EXPECT_EQ(Engine::Localization::SelectedLocale().code, "fr") << "the run's load keeps the chosen language";
}

// The game as a player starts it, driven by a scripted keyboard: the title, the town, a run
// entered and left again, the game closed, and the next start reading what was saved.
TEST(LoginSceneTest, TitleToTownToARunAndBackThenTheNextStartReadsTheSave) {
    TitleFixture game;
    Testing::LogCapture log(Engine::LogLevel::Info);
    game.Start();
    ASSERT_EQ(game.activeScene(), "LoginScene");
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    EXPECT_FALSE(std::filesystem::exists(game.storeFile())) << "nothing is written before the start press";

    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    EXPECT_EQ(log.Count("First Load: saving."), 1);
    ASSERT_TRUE(game.StoredAccount().has_value()) << "the first start saved the account";
    EXPECT_TRUE(game.world().FindObjectOfType<TowerEntrance>());

    ASSERT_TRUE(game.EnterTowerFromTown());
    GameManager* run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetCharacter(), nullptr) << "the player's character is in the run";
    game.Tap("escape");  // a first run offers the tower's tour: Escape skips it
    game.Frames(20);

    // Escape opens the settings; quitting the run from there ends it and returns to the town.
    game.Tap("escape");
    EXPECT_EQ(game.Count(Settings::openSettingsMenu), 1);
    GameSettings& settings = GameSettings::Instance();
    EXPECT_TRUE(settings.SettingsOpened());
    ASSERT_TRUE(settings.window().quitButton->object().activeInHierarchy());
    settings.window().quitButton->onClick.Invoke();
    ASSERT_TRUE(settings.window().quitConfirmation->activeSelf());
    settings.window().quitYes->onClick.Invoke();
    ASSERT_TRUE(game.StepUntil([&] { return run->gameState == GameState::EndGameStats; }));
    run->StatisticsContinueButton();
    game.Frames(5);
    run->EndRun();
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    ASSERT_TRUE(game.StoredAccount().has_value());
    EXPECT_FALSE(game.StoredAccount()->validSaveData) << "a quit run is not offered again";

    // The next start of the game reads the file: no first start, no save from the title.
    game.Restart();
    ASSERT_TRUE(game.StoredAccount().has_value());
    EXPECT_FALSE(game.StoredAccount()->firstLoad) << "leaving the game in the town saved it";
    Engine::SaveStore store(game.storeFile());
    ASSERT_EQ(store.Read(), Engine::SaveStore::ReadResult::Read);
    EXPECT_TRUE(store.Get(Engine::SaveStore::kSceneIndependent, "GameSettings").has_value());
    log.Clear();
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    EXPECT_FALSE(PlayerAccountManager::Instance().FirstLoad);
    EXPECT_EQ(game.title()->startText->text(), "Start");
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    EXPECT_EQ(log.Count("First Load: saving."), 0);
}

}  // namespace
}  // namespace Duskreach::Foundation
