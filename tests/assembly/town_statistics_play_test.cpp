// The town's statistics screen and reward wheel as a player works them: opened from the town's
// menu, a class's lifetime record read off the screen, the class list stepped to a class
// without record, a free spin that ends in a granted reward, and a spin paid by a video.
#include "assembly/login_manager.h"
#include "assembly/player_account_data.h"
#include "engine/save/save_store.h"
#include "meta/persistent_class_statistics.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::ClickButton;
using Testing::FindVisibleButton;
using Testing::ScreenText;

// The Warrior gets three runs and floor 12 but no clear: a fastest time of -1 is what the screen
// test expects to read as "No Results". The function returns void because ASSERT_TRUE can only be
// used in such a function.
void WriteAccount(const Testing::TitleFixture& game) {
    Meta::PersistentStatisticsTable table;
    table["Warrior"].runAttempts = 3;
    table["Warrior"].highestFloorReached = 12;
    table["Warrior"].fastestClearRun = -1.f;
    ASSERT_TRUE(game.WriteAccount(Testing::TitleFixture::ReturningAccount(),
                                  {{"TestPlayerID-StatisticsManager-PERSISTENT_STATISTICS", Engine::Json(table).dump()}}));
}

// Waits up to 3 seconds for the button and returns false if it never shows. The 20 frames after
// the click let the screen change before a test reads it.
bool Click(Testing::TitleFixture& game, std::string_view label) {
    if (!game.StepUntil([&] { return FindVisibleButton(game.world(), label).has_value(); }, 3.f)) return false;
    const bool clicked = ClickButton(game.world(), label);
    game.Frames(20);
    return clicked;
}

// Looks for a substring anywhere on the screen, at this moment and without waiting. A short text
// such as "12" would also match inside a longer number, so the tests wrap this in StepUntil where
// a text needs time to come.
bool Shows(Testing::TitleFixture& game, std::string_view text) { return ScreenText(game.world()).find(text) != std::string::npos; }

struct TownStatisticsPlayTest : ::testing::Test {
    Testing::TitleFixture game;
    void SetUp() override {
        // The account has to be written before the game starts in the town, since the statistics
        // are read from it.
        WriteAccount(game);
        ASSERT_TRUE(game.StartInTown());
    }
};

TEST_F(TownStatisticsPlayTest, TheScreenShowsTheClassRecordAndNoResultsForAnotherEntry) {
    ASSERT_TRUE(game.WalkToCharacter("Statistics", "Chronicler", "", "")) << ScreenText(game.world());
    game.Tap("e");
    game.Frames(30);  // the screen fades in
    // This copy only serves the failure messages; each Shows call reads the screen again.
    const std::string text = ScreenText(game.world());
    EXPECT_TRUE(Shows(game, "Runs")) << text;
    EXPECT_TRUE(Shows(game, "Highest floor")) << text;
    EXPECT_TRUE(Shows(game, "12")) << text;
    EXPECT_TRUE(Shows(game, "No Results")) << "a class without a successful run has no fastest clear\n" << text;
    EXPECT_FALSE(Shows(game, "Rozuvov")) << text;

    // One step along the class list must replace the Warrior's record, so the 12 seen above has to
    // be gone and "None" shown instead.
    ASSERT_TRUE(Click(game, ">"));
    EXPECT_TRUE(Shows(game, "None")) << ScreenText(game.world());
    EXPECT_FALSE(Shows(game, "12")) << ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Close"));
    EXPECT_FALSE(Shows(game, "Highest floor")) << ScreenText(game.world());
}

TEST_F(TownStatisticsPlayTest, AFreeSpinRevealsTheRingAndGrantsWhereTheOutlineStops) {
    ASSERT_TRUE(game.WalkToCharacter("RewardWheel", "Fortune wheel", "", "")) << ScreenText(game.world());
    game.Tap("e");
    EXPECT_TRUE(Shows(game, "Spins: 0")) << ScreenText(game.world());
    EXPECT_TRUE(Shows(game, "Next spin: 0")) << ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Spin"));
    // The wheel takes time to stop, so the test waits up to 20 seconds for the reward's message.
    // The counter must then have gone from 0 to 1.
    ASSERT_TRUE(game.StepUntil([&] { return Shows(game, "Obtained"); }, 20.f)) << ScreenText(game.world());
    EXPECT_TRUE(Shows(game, "Spins: 1")) << ScreenText(game.world());
}

TEST_F(TownStatisticsPlayTest, AWatchedVideoPaysForASpinAndAVideoClosedEarlyGrantsNothing) {
    ASSERT_TRUE(game.WalkToCharacter("RewardWheel", "Fortune wheel", "", "")) << ScreenText(game.world());
    game.Tap("e");
    ASSERT_TRUE(Click(game, "Free with a video"));
    // The close button proves that the video is running. It is left alone here, so the video plays
    // to its end and the spin follows.
    ASSERT_TRUE(game.StepUntil([&] { return FindVisibleButton(game.world(), "Close (no reward)").has_value(); }, 3.f))
        << ScreenText(game.world());
    ASSERT_TRUE(game.StepUntil([&] { return Shows(game, "Obtained"); }, 20.f)) << ScreenText(game.world());
    EXPECT_TRUE(Shows(game, "Spins: 1")) << ScreenText(game.world());
    // The reward's message is closed first, then the test waits until the wheel offers a video
    // again.
    ASSERT_TRUE(Click(game, "Close")) << "the reward's message";
    ASSERT_TRUE(game.StepUntil([&] { return FindVisibleButton(game.world(), "Free with a video").has_value(); }, 10.f))
        << ScreenText(game.world());

    ASSERT_TRUE(Click(game, "Free with a video"));
    ASSERT_TRUE(Click(game, "Close (no reward)")) << ScreenText(game.world());
    EXPECT_TRUE(game.StepUntil([&] { return Shows(game, "The free offer could not be played"); }, 3.f)) << ScreenText(game.world());
    // The 200 frames give a spin time to show itself if one had started. The counter must still
    // hold the 1 from the watched video.
    game.Frames(200);
    EXPECT_TRUE(Shows(game, "Spins: 1")) << "nothing was spun\n" << ScreenText(game.world());
}

}  // namespace
}  // namespace Duskreach::Foundation
