/*
 * Drives the run controller through a run's normal course: starting on the first or a later floor,
 * opening the boss stage, completing floors, pausing, reading keys and showing messages and fades.
 * The tests use a fixture that loads the scenes, steps frames and logs events, then compare the
 * controller's state with that log. Most transitions need frames to finish, so tests wait on a
 * condition or step a fixed time before they look. Pausing stops scaled time while frames are
 * still stepped, which lets tests watch what goes on under a pause.
 */
#include "assembly/game_manager.h"

#include "combat/character_events.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/experience.h"
#include "dungeon/activate_rooms.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "dungeon/enemy_spawner.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/input/input_service.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/save_system.h"
#include "engine/input/scripted_input_device.h"
#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "player/character.h"
#include "player/dungeon_map.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"
#include "support/screen_reader.h"
#include "ui/revive_menu_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::RunFixture;

// Stops at the title, so each test chooses how it enters the run. With three floors the valid
// floor indices are 0, 1 and 2.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { game.EnterTitle(); }
    RunFixture game{3};
};

// A start on floor 0 has no skipped floors to make up for: the retracer is disposed of, no rewards
// are retraced and play begins.
TEST_F(GameManagerTest, StartOnTheFirstFloorDisposesTheRetracerAndPlays) {
    game.EnterRun(0);
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel);
    EXPECT_EQ(game.Count(Settings::disposeRetracer), 1);
    EXPECT_EQ(game.Count(Settings::retraceRewards), 0);
    EXPECT_NE(game.run().GetCharacter(), nullptr);
    EXPECT_EQ(game.run().currentRoom, &game.room("Entrance"));
    EXPECT_EQ(game.Count(Settings::characterInstantiated), 1);
}

TEST_F(GameManagerTest, TheRoomsOfAClimbedFloorTestAsNoneAndTheNewEntranceIsCurrent) {
    game.EnterRun(0);
    // A handle rather than a pointer, so that it can still be tested after the floor and its rooms
    // are gone.
    const Engine::Handle<Dungeon::Room> firstEntrance = game.run().currentRoom;
    ASSERT_TRUE(firstEntrance);
    game.ClearFloor();
    game.AdvanceFloor();
    ASSERT_EQ(game.run().currentDungeonFloor, 1);
    EXPECT_FALSE(firstEntrance) << "the first floor's rooms went with it";
    EXPECT_EQ(game.run().GetCurrentRoom(), &game.room("Entrance"));
    EXPECT_EQ(game.run().previousRoom, &game.room("Entrance")) << "the entrance is announced once more on arrival";
}

// Uses its own fixture with five floors, so that a start on index 3 is valid and is not the last
// floor. The run must stop in RewardRetrace until the window is confirmed, and then grant the
// experience and skill points of the skipped floors once.
TEST(GameManagerRetraceTest, StartOnALaterFloorRetracesItsRewardsOnce) {
    RunFixture game(5);
    game.EnterTitle();
    Combat::EntityStatsProgressionSO table;
    // The entries belong to levels 1 to 4. A start on floor 3 takes the third, 500.9, which is
    // granted as 500.
    table.progressionStats.push_back({Combat::Stats::XP_LVLUP, {100.f, 250.f, 500.9f, 900.f}});
    // Set before the scene is loaded, because the run takes its starting floor from the account.
    game.account().SetDungeonLevel(3);
    game.LoadRunScene();
    Player::Character& character = *game.run().GetCharacter();
    character.entityStats->InitializeEntityStats(&table, 1);
    int levelUps = 0;
    Engine::Connection counting = character.characterEvents->OnLevelUp.Subscribe([&] { ++levelUps; });

    game.Seconds(3.f);
    EXPECT_TRUE(game.run().inRewardRetraceState);
    EXPECT_EQ(game.run().gameState, GameState::RewardRetrace) << "the retrace window holds the run";
    // The window comes once the floor is ready; the controls stay off while it is up.
    for (int i = 0; i < 20 && !Testing::FindVisibleButton(game.world(), "Confirm"); ++i) game.Seconds(0.5f);
    EXPECT_FALSE(character.playerController->inputEnabled());
    // Confirmed with nothing staged: nothing is added and the run still begins.
    ASSERT_TRUE(Testing::ClickButton(game.world(), "Confirm"));
    game.Seconds(0.1f);
    // The first button only opens a question; the run goes on after this second answer.
    ASSERT_TRUE(Testing::ClickButton(game.world(), "Yes")) << Testing::ScreenText(game.world());
    game.Seconds(1.f);
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel);
    EXPECT_EQ(game.run().currentDungeonFloor, 3);
    EXPECT_EQ(character.experience->GetExpPoint(), 500) << "the level-3 XP_LVLUP, truncated";
    // One point per skipped floor, and the point each level-up of the granted experience brings.
    EXPECT_GT(levelUps, 0);
    // The three skipped floors are 0, 1 and 2. The level-ups are counted by the listener, so the
    // sum holds however many the 500 points bring.
    EXPECT_EQ(character.skillManager->availableSkillUpgrades(), 3 + levelUps);
    EXPECT_EQ(game.Count(Settings::retraceRewards), 1);
    // The later start takes the opposite path to a start on floor 0, where the retracer is
    // disposed of and nothing is retraced.
    EXPECT_EQ(game.Count(Settings::disposeRetracer), 0);
    EXPECT_TRUE(character.playerController->inputEnabled());
}

TEST_F(GameManagerTest, FirstClearedNormalRoomOpensTheBossStageOnce) {
    game.EnterRun(0);
    // The rooms are cleared from the entrance, far from them: the switching off of rooms out of
    // the minimap's view is held still so that the boss stage's own switching on is seen.
    for (auto* rooms : game.world().FindObjectsOfType<Dungeon::ActivateRooms>()) rooms->SetEnabled(false);
    Dungeon::InstantiatedRoom* boss = game.room("Boss").instantiatedRoom.get();
    EXPECT_FALSE(boss->doorsUnlocked()) << "the boss room waits for its stage";

    // A cleared corridor leaves the state alone. The first normal room opens the boss stage and
    // unlocks the boss room's doors; the second finds the stage already open.
    game.ClearRoom("Corridor");
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel) << "corridors do not count";
    game.ClearRoom("Room1");
    EXPECT_EQ(game.run().gameState, GameState::BossStage);
    EXPECT_TRUE(boss->object().activeSelf());
    EXPECT_TRUE(boss->doorsUnlocked());

    game.ClearRoom("Room2");
    EXPECT_EQ(game.run().gameState, GameState::BossStage);
    // During the boss stage a fight in another room runs as EngagingBoss, so clearing Room2
    // returns to BossStage instead of opening it a second time.
    EXPECT_EQ(game.run().previousGameState, GameState::EngagingBoss) << "the spawner moved it back from the fight";
}

TEST(GameManagerFloorsTest, BossClearedCompletesTheFloorOrWinsOnTheLast) {
    // One row of the table: the number of floors, the floor index being cleared, the state
    // expected afterwards and how often the final-floor event is raised.
    struct Case {
        int floors;
        int floor;
        GameState expected;
        int finalFloorsRaised;
    };
    // The result depends on the distance to the last index. With 3 floors, clearing 0 completes
    // the floor; clearing 1 does too and announces the final floor, since index 2 comes next;
    // clearing 2 wins. A one-floor run wins at once.
    for (Case c : {Case{3, 0, GameState::LevelCompleted, 0}, Case{3, 1, GameState::LevelCompleted, 1},
                   Case{3, 2, GameState::GameWon, 0}, Case{1, 0, GameState::GameWon, 0}}) {
        // A new game for each row, so event counts start from zero.
        RunFixture game(c.floors);
        game.EnterTitle();
        game.EnterRun(0);
        // The index is set directly instead of climbing, so the rooms are still those of the floor
        // entered above.
        game.run().currentDungeonFloor = c.floor;
        game.ClearFloor();
        EXPECT_EQ(game.run().gameState, c.expected) << c.floor << " of " << c.floors;
        EXPECT_EQ(game.Count(Settings::zenithFloorReached), c.finalFloorsRaised) << c.floor << " of " << c.floors;
    }
}

TEST_F(GameManagerTest, InvalidFloorIndexIsLoggedAndIgnored) {
    game.EnterRun(0);
    // Moves off the starting index first, so a rejected call that reset the floor to 0 would be
    // noticed.
    game.run().SetFloor(1);
    Testing::LogCapture log;
    // The two values just outside the range: -1 below the first index and 3 above the last.
    game.run().SetFloor(-1);
    game.run().SetFloor(3);
    EXPECT_EQ(game.run().currentDungeonFloor, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "-1: Invalid floor index: -1. It should be between 0 and 2."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "3: Invalid floor index: 3. It should be between 0 and 2."));
}

TEST_F(GameManagerTest, FloorAdvanceRaisesItsEventsInOrderAndSaves) {
    game.EnterRun(0);
    game.ClearFloor();
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn() && game.run().inLevelCompletedState; }));
    // Cleared so that the positions read below come from the advance alone.
    game.ClearEvents();
    game.AdvanceFloor();
    // The record must be filled before the store writes it, or the save would hold the old floor.
    // The new floor is announced only after both.
    const int fill = game.IndexOf(Settings::saveRunData);
    const int save = game.IndexOf("store:Save");
    const int started = game.IndexOf(Settings::playingDungeonLevel);
    ASSERT_GE(fill, 0);
    EXPECT_LT(fill, save);
    EXPECT_LT(save, started);
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel);
    EXPECT_EQ(game.saves().LastSavedFloor, 1);
    EXPECT_TRUE(game.run().GetCharacter()->playerController->inputEnabled());
}

// The clock follows play time only. It gains about one second in one second of play, and not the
// smallest amount under a pause or in any of the five states that count as a finished run.
TEST_F(GameManagerTest, ClockStandsStillWhilePausedAndOnceTheRunIsOver) {
    game.EnterRun(0);
    float before = game.run().GetGameTime();
    game.Seconds(1.f);
    EXPECT_NEAR(game.run().GetGameTime() - before, 1.f, 0.05f);

    game.run().PauseGame();
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    before = game.run().GetGameTime();
    game.Seconds(1.f);
    EXPECT_EQ(game.run().GetGameTime(), before);
    game.run().UnpauseGame();

    for (GameState over : {GameState::GameWon, GameState::GameLost, GameState::RestartGame, GameState::EndGameStats,
                           GameState::QuitGame}) {
        GameManager& run = game.run();
        run.gameState = over;
        EXPECT_TRUE(run.HasRunEnded());
        before = run.GetGameTime();
        game.Frames(1);
        // Some of these states can take the run scene down within the frame, so the controller is
        // looked up again before it is used.
        if (GameManager* still = GameManager::Instance()) {
            EXPECT_EQ(still->GetGameTime(), before) << static_cast<int>(over);
            // Puts the run back into play, so the next state is again set from a running game.
            still->gameState = GameState::PlayingLevel;
        }
    }
}

// The floor advance's fade runs in unscaled time and sets its state at its end: a pause asked
// for during the fade waits for that moment, so that it is never set under the pause.
TEST_F(GameManagerTest, APauseDuringTheFloorAdvanceWaitsForTheAdvanceToSetItsState) {
    game.EnterRun(0);
    game.ClearFloor();
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn() && game.run().inLevelCompletedState; }));
    // Noted before the advance, so the wait further down can tell this floor's announcement from
    // earlier ones.
    const int started = game.Count(Settings::playingDungeonLevel);

    game.run().StartAdvanceFloor(false);
    game.Frames(20);  // a third of the way through the fade
    GameStaticEvents::InvokeGameEvent(Settings::openSettingsMenu);
    // Long enough for the fade to end and for the held-back pause to take effect.
    game.Seconds(1.5f);
    GameManager& run = game.run();
    EXPECT_EQ(run.currentDungeonFloor, 1) << "the advance went on";
    ASSERT_EQ(run.gameState, GameState::GamePaused) << "paused once the advance had set its state";
    // Shows the order: the advance set PlayingLevel first and the pause came after it, so closing
    // the menu has a proper state to return to.
    EXPECT_EQ(run.previousGameState, GameState::PlayingLevel);
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    EXPECT_EQ(run.gameState, GameState::PlayingLevel);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    // The floor's announcement has to be out before this floor is cleared in turn.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > started; }));

    // Opened and closed again within the fade: no pause at all.
    game.ClearFloor();
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn() && game.run().inLevelCompletedState; }));
    game.run().StartAdvanceFloor(false);
    game.Frames(10);
    GameStaticEvents::InvokeGameEvent(Settings::openSettingsMenu);
    game.Frames(10);
    GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    game.Seconds(1.5f);
    // The second advance has gone from index 1 to 2, untouched by the pause that was withdrawn.
    EXPECT_EQ(game.run().currentDungeonFloor, 2);
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
}

TEST_F(GameManagerTest, PauseAndUnpauseReturnToTheStateBefore) {
    game.EnterRun(0);
    game.ClearFloor();
    // Starts from LevelCompleted, so a return to a fixed PlayingLevel would fail the test.
    ASSERT_EQ(game.run().gameState, GameState::LevelCompleted);
    GameStaticEvents::InvokeGameEvent(Settings::openSettingsMenu);
    EXPECT_EQ(game.run().gameState, GameState::GamePaused);
    // If a second open stored the current state again, GamePaused would become the state to return
    // to and closing would not resume the run.
    GameStaticEvents::InvokeGameEvent(Settings::openSettingsMenu);
    EXPECT_EQ(game.run().previousGameState, GameState::LevelCompleted) << "a second open changes nothing";
    GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    EXPECT_EQ(game.run().gameState, GameState::LevelCompleted);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    EXPECT_EQ(game.run().gameState, GameState::LevelCompleted) << "closing while not paused changes nothing";
}


// Uses a scripted keyboard to check which key works in which state. Tab opens the map in
// PlayingLevel but not in a fight; Escape closes the map first, and otherwise opens and closes the
// settings, except while the cleared message is showing.
TEST_F(GameManagerTest, EscapeOpensTheSettingsInPlayAndTabTheMapOnlyOutsideFights) {
    game.EnterRun(0);
    Engine::InputService& input = game.world().GetService<Engine::InputService>();
    Engine::ScriptedInputDevice keyboard(input, Engine::DeviceKind::Keyboard);
    std::vector<UIActionType> actions;
    Engine::Connections listening;
    listening += GameStaticEvents::OnUIAction.Subscribe([&](UIActionType a) { actions.push_back(a); });
    // Press and release get a frame each, so the game sees the key go down and come up and the
    // next tap counts as a new press.
    auto tap = [&](std::string_view key) {
        keyboard.Press(key);
        game.Frames(1);
        keyboard.Release(key);
        game.Frames(1);
    };

    tap("tab");
    EXPECT_EQ(actions, std::vector<UIActionType>{UIActionType::Open}) << "the map opens in PlayingLevel";
    actions.clear();
    game.Seconds(1.f);
    tap("escape");  // closes the map, whose travel buttons would take the next presses
    ASSERT_TRUE(game.StepUntil([] { return !Cameras::DungeonMap::Instance()->MapOpened(); }));
    game.Seconds(1.f);
    GameStaticEvents::InvokeRoomChangedEvent(&game.room("Room1"));  // the fight begins
    tap("tab");
    EXPECT_TRUE(actions.empty()) << "no map while fighting";
    game.ClearEvents();
    tap("escape");
    EXPECT_EQ(game.Count(Settings::openSettingsMenu), 1);
    EXPECT_EQ(game.run().gameState, GameState::GamePaused);
    tap("escape");
    EXPECT_EQ(game.Count(Settings::closeSettingsMenu), 1);
    // Escape goes back to the fight it interrupted, not to PlayingLevel.
    EXPECT_EQ(game.run().gameState, GameState::EngagingEnemies);

    // The floor cleared, it waits for its portal: Escape pauses once the message is gone.
    game.ClearFloor();
    // The message is still up at this moment, which is what the first tap below relies on.
    ASSERT_TRUE(game.run().MessageOn());
    game.ClearEvents();
    tap("escape");
    EXPECT_EQ(game.Count(Settings::openSettingsMenu), 0) << "not over the cleared message";
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn(); }));
    tap("escape");
    EXPECT_EQ(game.Count(Settings::openSettingsMenu), 1);
    EXPECT_EQ(game.run().gameState, GameState::GamePaused);
    tap("escape");
    EXPECT_EQ(game.run().gameState, GameState::LevelCompleted);
    listening.Clear();
}

// Shows the same one-second message three times: with Return, with a touch, and with both. Only
// both together may cut it short.
TEST_F(GameManagerTest, AMessageEndsEarlyOnlyOnReturnWithAFingerOnTheScreen) {
    game.EnterRun(0);
    Engine::InputService& input = game.world().GetService<Engine::InputService>();
    Engine::ScriptedInputDevice keyboard(input, Engine::DeviceKind::Keyboard);
    Engine::ScriptedInputDevice screen(input, Engine::DeviceKind::Touchscreen);
    GameManager& run = game.run();
    // Starts the message, holds the chosen inputs down and returns the number of frames until the
    // text is empty. The cap of 200 keeps a message that stays up from hanging the test.
    auto shownFor = [&](bool withReturn, bool withTouch) {
        Engine::Routines::Start(run, run.DisplayMessageRoutine("Hello", Engine::Color::White(), 1.f));
        if (withTouch) screen.TouchDown(0, {10.f, 10.f});
        if (withReturn) keyboard.Press("enter");
        int frames = 0;
        while (!run.messageText->text().empty() && frames < 200) {
            game.Frames(1);
            ++frames;
        }
        if (withTouch) screen.TouchUp(0, {10.f, 10.f});
        if (withReturn) keyboard.Release("enter");
        // Two frames with everything released, so the next call does not begin with a key or a
        // touch still held.
        game.Frames(2);
        return frames;
    };
    // One second is about 60 frames; 59 leaves room for one frame of rounding. With both inputs it
    // has to be gone within two.
    EXPECT_GE(shownFor(true, false), 59);
    EXPECT_GE(shownFor(false, true), 59);
    EXPECT_LE(shownFor(true, true), 2);
}


TEST_F(GameManagerTest, TheFloorTitleClearsTheFadeLayerAndFadesRunWhilePaused) {
    game.EnterRun(0);
    GameManager& run = game.run();
    ASSERT_TRUE(game.StepUntil([&] { return run.canvasGroup->alpha == 0.f; }, 3.f)) << "the title card fades out";
    // A fully transparent layer can still catch clicks, so being invisible is not enough: it must
    // also let them through.
    EXPECT_FALSE(run.canvasGroup->blocksRaycasts);
    EXPECT_FALSE(run.dungeonLoadScreen->object().activeSelf());

    run.PauseGame();
    // Started under a pause, where scaled time stands still, so the fade can only advance on
    // unscaled time.
    Engine::Routines::Start(run, run.Fade(0.f, 1.f, 1.f, Engine::Color::Black()));
    game.Frames(1);
    // After one frame of a one-second fade the opacity has to lie strictly between the ends: it
    // has begun but has not jumped to the finish.
    EXPECT_GT(run.canvasGroup->alpha, 0.f);
    EXPECT_LT(run.canvasGroup->alpha, 1.f);
    // Goes a little past the fade's one second, so the final opacity must be exactly 1.
    game.Seconds(1.1f);
    EXPECT_EQ(run.canvasGroup->alpha, 1.f);
    EXPECT_EQ(run.fadeScreen->color(), Engine::Color::Black());
}

}  // namespace
}  // namespace Duskreach::Foundation
