/*
 * Plays the game from the title through the town into a run and back, then starts it a second time
 * on the same save file. Input goes through scripted key taps and button clicks, and StepUntil
 * waits for each scene or state before the next step, so the order of the steps matters. What was
 * saved is checked by reading the store file directly, apart from the running game.
 */
#include "foundation/run/login_scene.h"

#include "engine/save/save_store.h"
#include "foundation/run/game_manager.h"
#include "foundation/game_settings.h"
#include "foundation/run/login_manager.h"
#include "foundation/run/player_account_data.h"
#include "foundation/run/player_account_manager.h"
#include "foundation/settings.h"
#include "foundation/tower_entrance.h"
#include "support/log_capture.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::TitleFixture;

// Opens the file anew on each call, so the result is what is on disk now. Gives nullopt when the
// file cannot be read, when it has no account entry, or when the entry does not parse.
std::optional<PlayerAccountData> StoredAccount(const TitleFixture& game) {
    Engine::SaveStore store(game.storeFile());
    if (store.Read() != Engine::SaveStore::ReadResult::Read) return std::nullopt;
    std::optional<std::string> text = store.Get(Engine::SaveStore::kSceneIndependent, "TestPlayerID");
    PlayerAccountData record;
    if (!text || !Engine::FromJsonText(*text, record)) return std::nullopt;
    return record;
}

// The game as a player starts it, driven by a scripted keyboard: the title, the town, a run
// entered and left again, the game closed, and the next start reading what was saved.
TEST(LoginSceneTest, TitleToTownToARunAndBackThenTheNextStartReadsTheSave) {
    TitleFixture game;
    // Has to exist before Start, because the number of "First Load: saving." messages is checked
    // later.
    Testing::LogCapture log(Engine::LogLevel::Info);
    game.Start();
    ASSERT_EQ(game.activeScene(), "LoginScene");
    // The title may not exist yet in the first frames, so it is tested before its buttons.
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    EXPECT_FALSE(std::filesystem::exists(game.storeFile())) << "nothing is written before the start press";

    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    EXPECT_EQ(log.Count("First Load: saving."), 1);
    ASSERT_TRUE(StoredAccount(game).has_value()) << "the first start saved the account";
    EXPECT_TRUE(game.world().FindObjectOfType<TowerEntrance>());

    game.Frames(10);
    game.Tap("enter");
    TowerEntrance* entrance = game.world().FindObjectOfType<TowerEntrance>();
    EXPECT_TRUE(entrance && entrance->entering());
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "MainGameScene"; }));
    // The scene being active is not enough: the run is used only after the dungeon level event has
    // been counted.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    GameManager* run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetCharacter(), nullptr) << "the player's character is in the run";

    // Escape opens the settings; quitting the run from there ends it and returns to the town.
    game.Tap("escape");
    EXPECT_EQ(game.Count(Settings::openSettingsMenu), 1);
    GameSettings& settings = GameSettings::Instance();
    EXPECT_TRUE(settings.SettingsOpened());
    ASSERT_TRUE(settings.window().quitButton->object().activeInHierarchy());
    // The clicks are invoked directly, in the order a player would make them: quit opens the
    // confirmation, and only its yes button ends the run.
    settings.window().quitButton->onClick.Invoke();
    ASSERT_TRUE(settings.window().quitConfirmation->activeSelf());
    settings.window().quitYes->onClick.Invoke();
    // Quitting does not lead straight to the town. The run first reaches its statistics, which
    // have to be continued before EndRun is called.
    ASSERT_TRUE(game.StepUntil([&] { return run->gameState == GameState::EndGameStats; }));
    run->StatisticsContinueButton();
    game.Frames(5);
    run->EndRun();
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    ASSERT_TRUE(StoredAccount(game).has_value());
    EXPECT_FALSE(StoredAccount(game)->validSaveData) << "a quit run is not offered again";

    // The next start of the game reads the file: no first start, no save from the title.
    game.Restart();
    ASSERT_TRUE(StoredAccount(game).has_value());
    EXPECT_FALSE(StoredAccount(game)->firstLoad) << "leaving the game in the town saved it";
    // A separate store on the same file, read before the second Start, so it shows what the first
    // session left behind.
    Engine::SaveStore store(game.storeFile());
    ASSERT_EQ(store.Read(), Engine::SaveStore::ReadResult::Read);
    EXPECT_TRUE(store.Get(Engine::SaveStore::kSceneIndependent, "GameSettings").has_value());
    // Drops the messages of the first start, so the count of 0 at the end speaks for the second
    // start alone.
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
