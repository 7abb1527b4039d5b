/*
 * Checks how a run ends: by death and revives, by quitting, by winning and by closing the app, and
 * what is saved and granted on the way. Each test starts in a fresh two-floor run and drives the
 * run controller through its windows and application notices. Results are read from the
 * controller's state, from the fixture's log of events and store writes, and from the saved
 * account text. Because that log keeps growing, several tests clear it just before the step whose
 * events they count.
 */
#include "assembly/game_manager.h"

#include "engine/save/save_system.h"
#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/player_account_data.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "meta/message_popup_manager.h"
#include "meta/save_problem_notice.h"
#include "meta/town_scene_manager.h"
#include "meta/statistics_manager.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/run_fixture.h"
#include "ui/revive_menu_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::RunFixture;

// Puts each test on the first floor of a new run, entered through the title scene.
class GameManagerRunEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
    }
    // Wins the run: every floor cleared and advanced, the last boss beaten.
    void WinRun() {
        // Clears and advances all floors but the last, then clears that one: with two floors the
        // loop runs once. The cleared message has to be gone before the advance. A failed ASSERT
        // leaves only this helper, not the test that called it.
        for (int f = 0; f < game.run().GetFloors() - 1; ++f) {
            game.ClearFloor();
            ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn(); }));
            game.AdvanceFloor();
        }
        game.ClearFloor();
        ASSERT_EQ(game.run().gameState, GameState::GameWon);
    }
    PlayerAccountData StoredAccount() {
        PlayerAccountData record;
        // An ASSERT cannot be used in a function that returns a value, so a parse failure is noted
        // here and the record is still returned.
        EXPECT_TRUE(Engine::FromJsonText(game.SavedAccount(), record));
        return record;
    }
    // Two floors are the fewest that include both an advance and a last floor.
    RunFixture game{2};
};

// Follows three deaths in a row. The revive is taken when the window opens, so the window shows 2
// while the run already has 1 left, then 1 with 0 left. The third death finds none and goes
// straight to the loss without a window.
TEST_F(GameManagerRunEndTest, DeathsOfferTwoRevivesAndTheThirdEndsTheRun) {
    UI::ReviveMenuUI& window = *game.run().reviveMenu;
    game.ClearEvents();
    game.KillCharacter();
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(window.revivesShown(), 2);
    EXPECT_EQ(game.run().GetRevivesLeft(), 1);
    const int death = game.IndexOf(Settings::characterDeath);
    // Guards the two checks below, which place the filling of the record and then the store write
    // directly after the death.
    ASSERT_GE(death, 0);
    EXPECT_EQ(game.IndexOf(Settings::saveRunData), death + 1);
    EXPECT_EQ(game.IndexOf("store:Save"), death + 2);
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel) << "the window decides what follows";

    window.ReviveButton();
    // The second press falls into a revive that is already under way and must not start another.
    window.ReviveButton();
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::characterRevive) > 0; }));
    EXPECT_EQ(game.Count(Settings::characterRevive), 1) << "one press only";
    EXPECT_TRUE(game.run().GetCharacter()->playerController->inputEnabled());

    game.KillCharacter();
    EXPECT_EQ(window.revivesShown(), 1);
    EXPECT_EQ(game.run().GetRevivesLeft(), 0);
    window.ReviveButton();
    // Lets the revive finish. A death reported during it would be ignored, as the next test shows,
    // and the third death would not count.
    game.Seconds(3.5f);

    game.KillCharacter();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(game.run().gameState, GameState::GameLost);
    EXPECT_EQ(game.Count(Settings::gameOver), 1);
}

// One death takes one revive: a second report of the character's destruction while the revive
// window is open (a burn ticking on, say) takes nothing more, and no game over either.
TEST_F(GameManagerRunEndTest, ADeathTakesOneReviveHoweverOftenItIsReported) {
    UI::ReviveMenuUI& window = *game.run().reviveMenu;
    game.KillCharacter();
    game.KillCharacter();
    EXPECT_EQ(game.run().GetRevivesLeft(), 1);
    game.KillCharacter();
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel);
    EXPECT_EQ(game.Count(Settings::characterDeath), 1);
    window.ReviveButton();
    // One second after the press the revive is still running, so the kill that follows must not
    // take another one.
    game.Seconds(1.f);
    game.KillCharacter();
    EXPECT_EQ(game.run().GetRevivesLeft(), 1) << "still within the revive";
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::characterRevive) > 0; }));

    game.KillCharacter();  // a new death after the revive
    game.KillCharacter();
    EXPECT_EQ(game.run().GetRevivesLeft(), 0);
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel) << "the last revive's window is open, not a game over";
    EXPECT_EQ(game.Count(Settings::gameOver), 0);
}

// Quitting at the window loses the run within the call itself, before another frame. The death has
// already lowered the revives from 2 to 1, and the quit leaves that number alone.
TEST_F(GameManagerRunEndTest, QuitFromTheReviveWindowLosesTheRunWithRevivesLeft) {
    game.KillCharacter();
    game.run().reviveMenu->QuitButton();
    EXPECT_EQ(game.run().gameState, GameState::GameLost);
    EXPECT_EQ(game.run().GetRevivesLeft(), 1) << "the revive counted at the window is not given back";
}

// Giving up while the pause menu is open must not leave the loss waiting on a stopped clock.
TEST_F(GameManagerRunEndTest, GivingUpUnderThePauseStillReachesTheEndScreens) {
    game.KillCharacter();
    game.run().PauseGame();
    // Confirms the hard case: game time stands still, so a wait measured in it would not end.
    ASSERT_EQ(Engine::Time::timeScale(), 0.f);
    game.run().reviveMenu->QuitButton();
    ASSERT_TRUE(game.StepUntil([&] { return game.run().gameState == GameState::EndGameStats; }, 20.f));
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    // The loss, not the pause, is the state that leads to the end screens.
    EXPECT_EQ(game.run().previousGameState, GameState::GameLost);
    EXPECT_GE(game.Count(Settings::closeSettingsMenu), 1) << "the pause menu closes";
}

// After a failed load the run goes on filling its record at the usual moments, but the store must
// not be written. A death, a floor advance and a trip to the background are played through to
// reach those moments.
TEST_F(GameManagerRunEndTest, AfterLoadFailedNothingIsSavedButTheRecordIsStillFilled) {
    Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
    EXPECT_TRUE(game.run()._loadFailed);
    game.ClearEvents();

    game.KillCharacter();
    game.run().reviveMenu->ReviveButton();
    // The revive has to be over before the floor is cleared, so that the run is back in normal
    // play.
    game.Seconds(3.5f);
    game.ClearFloor();
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn(); }));
    game.AdvanceFloor();
    game.world().NotifyApplicationPause(true);

    EXPECT_GE(game.Count(Settings::saveRunData), 3);
    EXPECT_EQ(game.Count("store:Save"), 0);
}

// The player is told, in the popup that every scene shows, once per run scene.
TEST_F(GameManagerRunEndTest, ALoadFailureReachesThePlayerInThePopup) {
    Meta::MessagePopupManager* popup = Meta::MessagePopupManager::TryInstance();
    ASSERT_NE(popup, nullptr) << "the scenes build the popup";
    EXPECT_FALSE(popup->isShowing());
    Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
    // Enough frames for the popup to appear in full; its opacity is checked to be 1 below.
    game.Frames(20);
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->messageText->text(), Meta::SaveProblemNotice::kLoadFailedMessage);
    EXPECT_EQ(popup->messageCanvGr->alpha, 1.f);
    popup->CloseMessage();
    game.Frames(20);
    EXPECT_FALSE(popup->isShowing());

    // The next run scene of the same process still saves nothing, and says so again.
    game.KillCharacter();
    game.run().reviveMenu->QuitButton();
    ASSERT_TRUE(game.StepUntil([&] { return game.run().gameState == GameState::EndGameStats; }));
    game.run().StatisticsContinueButton();
    game.Frames(5);
    game.run().EndRun();
    ASSERT_TRUE(game.StepUntil([&] { return game.world().scenes().activeSceneName() == Settings::townSceneName; }));
    game.Frames(20);
    // The pointer taken in the run scene is used again here, so the popup has to be the same
    // object after the change to the town.
    ASSERT_TRUE(popup->isShowing()) << "the town tells it too";
    EXPECT_EQ(popup->messageText->text(), Meta::SaveProblemNotice::kLoadFailedMessage);
}


// Follows a win through the statistics screen back to the town, with a pause and repeated button
// presses on the way. None of these may repeat the victory, the rewards or the save.
TEST_F(GameManagerRunEndTest, AWonRunEndsOnceThroughItsScreensAndReturnsToTown) {
    Meta::StatisticsManager::Instance()->enemyPoints = 120;
    Meta::StatisticsManager::Instance()->runRozuvovGained = 7;
    std::vector<int> gear, rozuvov;
    Engine::Connections listening;
    // Both listeners write into vectors local to this test, so they are disconnected at the end,
    // before the vectors go.
    listening += GameStaticEvents::OnProcessGearExperience.Subscribe([&](int p) { gear.push_back(p); });
    listening += GameStaticEvents::OnRozuvovGained.Subscribe([&](int a) { rozuvov.push_back(a); });
    WinRun();
    game.Frames(1);
    // A pause under the victory (the skill-upgrade window pausing) must not start it again.
    game.run().PauseGame();
    EXPECT_EQ(game.run().gameState, GameState::GameWon);
    game.run().UnpauseGame();
    ASSERT_TRUE(game.StepUntil([&] { return game.run().gameState == GameState::EndGameStats; }));
    EXPECT_EQ(game.Count(Settings::victory), 1);
    // The outcome is kept apart from gameState, which has already moved on to EndGameStats.
    EXPECT_EQ(game.run().runOutcome(), GameState::GameWon);

    game.Seconds(1.5f);
    game.run().StatisticsContinueButton();
    // Two presses and a direct call to EndRun ask for the ending three times, yet each reward list
    // below must hold a single entry.
    game.run().StatisticsContinueButton();
    game.run().EndRun();
    // Cleared after the run has ended, so the counts below cover only the way to the town: one
    // save and one scene change, and no second end of the run.
    game.ClearEvents();
    ASSERT_TRUE(game.StepUntil([&] { return game.world().scenes().activeSceneName() == Settings::townSceneName; }));
    EXPECT_EQ(gear, std::vector<int>{120}) << "granted once";
    EXPECT_EQ(rozuvov, std::vector<int>{7});
    EXPECT_EQ(game.Count(Settings::runEnded), 0) << "raised before the events were cleared";
    EXPECT_EQ(game.Count("store:Save"), 1) << "the way back to the town saves once";
    EXPECT_EQ(game.Count(Settings::sceneChanging), 1);
    EXPECT_FALSE(StoredAccount().validSaveData) << "a won run is never offered again";
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    listening.Clear();
}

TEST_F(GameManagerRunEndTest, QuitFromThePauseMenuLeavesTheClockRunning) {
    game.run().PauseGame();
    ASSERT_EQ(Engine::Time::timeScale(), 0.f);
    // Writing the state is the whole request; the controller acts on it in the frames that follow,
    // restarts the clock and moves on to the end screens.
    game.run().gameState = GameState::QuitGame;  // the pause menu's quit
    ASSERT_TRUE(game.StepUntil([&] { return game.run().gameState == GameState::EndGameStats; }));
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_EQ(game.Count(Settings::quitTower), 1);
    EXPECT_EQ(game.run().runOutcome(), GameState::GameLost) << "a quit counts as lost";
    EXPECT_FALSE(game.saves().SaveTowerData().validSave);
}

// A background save normally writes a run that can be continued. Once the run is lost, both the
// account's flag and the tower data inside it must stay invalid.
TEST_F(GameManagerRunEndTest, ALostRunStaysClosedWhenTheAppIsSentAwayAfterwards) {
    game.run().GameOver();
    ASSERT_TRUE(game.StepUntil([&] { return game.run().gameState == GameState::EndGameStats; }));
    // Nothing was saved on this floor yet: the background save must not reopen the run.
    game.world().NotifyApplicationPause(true);
    EXPECT_FALSE(StoredAccount().validSaveData);
    EXPECT_FALSE(StoredAccount().towerSaveData.validSave);
}

// The first trip to the background saves because this floor has no save yet. The second one, and
// the loss of focus after it, find the floor saved and leave the count at 1.
TEST_F(GameManagerRunEndTest, BackgroundSavesOnlyOncePerFloor) {
    game.ClearEvents();
    game.world().NotifyApplicationPause(true);
    EXPECT_EQ(game.Count(Settings::saveRunData), 1) << "nothing saved yet on this floor";
    EXPECT_EQ(game.Count("store:Save"), 1);
    EXPECT_TRUE(StoredAccount().validSaveData);
    game.world().NotifyApplicationPause(true);
    game.world().NotifyApplicationFocus(false);
    EXPECT_EQ(game.Count(Settings::saveRunData), 1);
}

// No frame is stepped between the loss and the quit, so the rewards and the transfer of the bag
// have to happen inside the quit notice. The end screens do not get a chance to run.
TEST_F(GameManagerRunEndTest, ClosingTheAppDuringTheLossGrantsTheRunAtOnce) {
    Meta::StatisticsManager::Instance()->enemyPoints = 40;
    std::vector<float> gearXp;
    Engine::Connections listening;
    listening += GameStaticEvents::OnGearExpGained.Subscribe([&](float p) { gearXp.push_back(p); });
    auto gem = std::make_shared<Items::InventoryUnit>();
    gem->ItemID = "Gem";
    gem->canBeCarriedInBag = true;
    Items::InventoriesManager::Instance().BagInventory().AddToFreeSlot(gem);
    game.run().GameOver();
    // Drops what the loss itself has logged, so the one save counted below belongs to the quit.
    game.ClearEvents();
    game.world().NotifyApplicationQuit();
    EXPECT_EQ(gearXp, std::vector<float>{40.f});
    EXPECT_EQ(game.Count("store:Save"), 1);
    EXPECT_EQ(Items::InventoriesManager::Instance().BagInventory().At(0), nullptr) << "the bag was emptied";
    // The gem has moved from the bag's first slot to the main inventory's first slot.
    EXPECT_NE(Items::InventoriesManager::Instance().Find(Settings::mainInventory)->At(0), nullptr);
    listening.Clear();
}

// Puts one item of each sort into the bag and ends the run. The carried herb goes to the main
// inventory, carried gear stays, a blueprint is turned into an entry in the owned set, and the
// action item leaves the bag.
TEST_F(GameManagerRunEndTest, EmptyingTheBagKeepsCarriedGearAndOwnsBlueprints) {
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    Items::Inventory& bag = inventories.BagInventory();
    // Takes the pointer as auto so that gear and plain units keep their own types while they are
    // filled in.
    auto make = [](auto item, std::string id, bool carried, Items::ItemClasses c) {
        item->ItemID = std::move(id);
        item->canBeCarriedInBag = carried;
        item->itemClass = c;
        item->Quantity = 3;
        item->MaxStack = 99;
        return item;
    };
    bag.AddToFreeSlot(make(std::make_shared<Items::InventoryUnit>(), "Herb", true, Items::ItemClasses::Consumable));
    bag.AddToFreeSlot(make(std::make_shared<Items::EquipableGear>(), "Sword", true, Items::ItemClasses::Weapon));
    bag.AddToFreeSlot(make(std::make_shared<Items::InventoryUnit>(), "Plan", false, Items::ItemClasses::Blueprint));
    bag.AddToFreeSlot(make(std::make_shared<Items::InventoryUnit>(), "Key", false, Items::ItemClasses::ActionItem));
    game.run().GameOver();
    game.world().NotifyApplicationQuit();

    EXPECT_EQ(bag.At(0), nullptr);
    // The sword is still in slot 1 although slot 0 is now empty: emptying the bag does not move
    // the remaining items up.
    ASSERT_NE(bag.At(1), nullptr);
    EXPECT_EQ(bag.At(1)->ItemID, "Sword") << "carried gear stays in the bag";
    EXPECT_EQ(bag.At(2), nullptr);
    EXPECT_EQ(bag.At(3), nullptr);
    EXPECT_EQ(inventories.Find(Settings::mainInventory)->At(0)->ItemID, "Herb");
    // The whole stack of 3 has moved, not a single piece.
    EXPECT_EQ(inventories.Find(Settings::mainInventory)->At(0)->Quantity, 3);
    EXPECT_EQ(inventories.blueprints, std::set<std::string>{"Plan"});
}

}  // namespace
}  // namespace Duskreach::Foundation
