// The tower's tour on a new account's first run, played through the screen: the offer's buttons,
// a tap for each text, the overlay and the character's input; and the tour is offered once.
#include "assembly/game_manager.h"
#include "assembly/player_account_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_device.h"
#include "engine/save/save_system.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/run_fixture.h"
#include "support/screen_reader.h"
#include "ui/game_scene_tutorial.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

class TowerTutorialPlayTest : public ::testing::Test {
protected:
    // The flag is cleared before the title and the run are entered, because the offer is expected
    // within the first seconds of the run.
    void SetUp() override {
        game.towerTourSeen = false;
        game.EnterTitle();
        game.EnterRun(0);
    }
    bool Shows(std::string_view text) { return Testing::ScreenText(game.world()).find(text) != std::string::npos; }
    // A missing character or controller counts as input off, so a true result proves three things
    // at once: the character exists, it has a controller, and that controller takes input.
    bool InputOn() {
        Player::Character* c = game.run().GetCharacter();
        return c && c->playerController && c->playerController->inputEnabled();
    }
    // The key is held for one frame and released for another, so each press moves the game on by
    // two frames. The keyboard is a local device that exists for this one press.
    void Press(std::string_view key) {
        Engine::ScriptedInputDevice keyboard(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Keyboard);
        keyboard.Press(key);
        game.Frames(1);
        keyboard.Release(key);
        game.Frames(1);
    }
    void Tap() { Press("space"); }
    Testing::RunFixture game{3, true};
};

TEST_F(TowerTutorialPlayTest, TheFollowedTourTypesEachTextWaitsForATapAndGivesThePlayerBack) {
    ASSERT_TRUE(game.StepUntil([&] { return Shows("First time in the tower?"); }, 5.f)) << "a first run offers the tour";
    game.Seconds(0.5f);
    // The focus starts on "Show me": Enter follows the tour.
    Press("enter");
    EXPECT_TRUE(game.account().TowerTutorialDone) << "done from the start: a broken-off tour is not offered again";
    game.Frames(2);
    EXPECT_FALSE(InputOn()) << "the character stands still during the tour";

    // The prompt is checked at three moments: 0.2 seconds after the opening sentence it must be
    // missing, within 5 more seconds it must come, and a second later it must still stand.
    ASSERT_TRUE(game.StepUntil([&] { return Shows("Welcome to the tower."); }, 3.f));
    game.Seconds(0.2f);
    EXPECT_FALSE(Shows("Tap to go on.")) << "typed word by word";
    ASSERT_TRUE(game.StepUntil([&] { return Shows("Tap to go on."); }, 5.f));
    game.Seconds(1.f);
    EXPECT_TRUE(Shows("Tap to go on.")) << "the text waits for a tap";

    // Every stop until the last one, each after a tap.
    const char* stops[] = {"Your health and mana.", "Your skills.", "The floor map", "Pause here", "This is you.", "Good luck up there!"};
    // The tap comes before the wait, so the first one leaves the welcome text and each later one
    // leaves the stop before it.
    for (const char* stop : stops) {
        Tap();
        ASSERT_TRUE(game.StepUntil([&] { return Shows(stop); }, 6.f)) << stop;
        game.Seconds(3.f);  // the whole text typed
    }
    // The seventh tap, after the welcome text and six stops, closes the last text. The wait is for
    // the object to leave the world, since input is expected back only then.
    Tap();
    ASSERT_TRUE(game.StepUntil([&] { return game.world().FindObjectOfType<UI::GameSceneTutorial>() == nullptr; }, 10.f))
        << "the tour ends and removes itself";
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(Shows("Good luck up there!"));
}

TEST_F(TowerTutorialPlayTest, SkippingCountsAsSeenAndTheNextRunOffersNothing) {
    ASSERT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Skip").has_value(); }, 5.f));
    ASSERT_TRUE(Testing::ClickButton(game.world(), "Skip"));
    game.Frames(2);
    EXPECT_TRUE(game.account().TowerTutorialDone);
    EXPECT_EQ(game.world().FindObjectOfType<UI::GameSceneTutorial>(), nullptr);
    EXPECT_TRUE(InputOn());

    Engine::SaveSystem::Save();
    // Saving comes before the restart so that the second game can read the flag back.
    // towerTourSeen is cleared again, which leaves the saved flag as the reason for the missing
    // offer.
    game.Restart();
    game.towerTourSeen = false;
    game.EnterTitle();
    game.EnterRun(0);
    game.Frames(30);
    EXPECT_FALSE(Testing::FindVisibleButton(game.world(), "Skip").has_value()) << "the saved flag keeps it away";
    EXPECT_EQ(game.world().FindObjectOfType<UI::GameSceneTutorial>(), nullptr);
}

}  // namespace
}  // namespace Duskreach::Foundation
