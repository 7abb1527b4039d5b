// The town's achievements screen and daily quest panel as a player reaches them: the herald on the
// square talked to with E, the quest panel by its tab at the screen's edge; both read on the
// screen and closed with Escape. A first trip to the tower announces its achievement as it is
// made, and back in the town the herald's screen pays it out.
#include "assembly/login_manager.h"
#include "foundation/shared/settings.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

bool Shows(Testing::TitleFixture& game, std::string_view text) {
    return game.StepUntil([&] { return Testing::ScreenText(game.world()).find(text) != std::string::npos; }, 2.f);
}

TEST(AchievementsQuestsPlayTest, TheHeraldOpensTheAchievementsAndTheTabTheDailyQuests) {
    Testing::TitleFixture game;
    ASSERT_TRUE(game.StartInTown());

    ASSERT_TRUE(game.WalkToCharacter("Achievements", "Herald", "", "")) << Testing::ScreenText(game.world());
    game.Tap("e");
    EXPECT_TRUE(Shows(game, "Tower Challenger I")) << Testing::ScreenText(game.world());
    EXPECT_TRUE(Shows(game, "Reach floor 5 of the tower"));
    EXPECT_TRUE(Testing::FindVisibleButton(game.world(), ">").has_value()) << "the next page";
    game.Tap("escape");
    ASSERT_TRUE(game.StepUntil([&] { return Testing::ScreenText(game.world()).find("Tower Challenger") == std::string::npos; }, 2.f));
    EXPECT_EQ(Testing::ScreenText(game.world()).find("Tower Challenger"), std::string::npos);

    ASSERT_TRUE(Testing::ClickButton(game.world(), "Quests"));
    EXPECT_TRUE(Shows(game, "Daily quests"));
    EXPECT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Reroll").has_value(); }, 2.f))
        << Testing::ScreenText(game.world());
    EXPECT_TRUE(Shows(game, "/"));  // a slot's progress
    game.Tap("escape");
    EXPECT_TRUE(game.StepUntil([&] { return !Testing::FindVisibleButton(game.world(), "Reroll").has_value(); }, 2.f));
    EXPECT_TRUE(Testing::FindVisibleButton(game.world(), "Quests").has_value()) << "the panel's tab stays at the edge";
}

TEST(AchievementsQuestsPlayTest, TheFirstTripAnnouncesItsAchievementAndTheHeraldPaysItOnce) {
    Testing::TitleFixture game;
    ASSERT_TRUE(game.StartInTown());

    // Aboard at the ship captain: the pop-up names the stage the moment the trip begins.
    ASSERT_TRUE(game.WalkTo("Character_ShipCaptain", "Ship captain"));
    game.Tap("e");
    ASSERT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Floor 1").has_value(); }, 3.f));
    game.Tap("enter");
    game.Frames(5);
    game.Tap("enter");
    EXPECT_TRUE(game.StepUntil([&] { return Testing::ScreenText(game.world()).find("First Steps I") != std::string::npos; }, 3.f))
        << Testing::ScreenText(game.world());

    // Quit the run from the pause menu and go back through the end screens.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    game.Tap("escape");  // the tower's tour offer
    game.Frames(20);
    game.Tap("escape");
    for (const char* button : {"Quit run", "Yes", "Continue", "Skip", "Return to town"}) {
        ASSERT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), button).has_value(); }, 30.f))
            << button << "\n" << Testing::ScreenText(game.world());
        ASSERT_TRUE(Testing::ClickButton(game.world(), button));
        game.Frames(2);
    }
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);

    ASSERT_TRUE(game.WalkToCharacter("Achievements", "Herald", "", "")) << Testing::ScreenText(game.world());
    game.Tap("e");
    game.Frames(30);
    for (int page = 0; page < 25 && Testing::ScreenText(game.world()).find("First Steps I\n") == std::string::npos; ++page) {
        ASSERT_TRUE(Testing::ClickButton(game.world(), ">"));
        game.Frames(5);
    }
    ASSERT_TRUE(Shows(game, "First Steps I\n")) << Testing::ScreenText(game.world());
    // Only unlocked stages can be claimed; take every reward offered until none is left, each
    // announced in a message that is closed before the next.
    int claims = 0;
    while (claims < 5 && Testing::ClickButton(game.world(), "Claim")) {
        ++claims;
        game.Frames(10);
        EXPECT_FALSE(Testing::FindVisibleButton(game.world(), ">").has_value()) << "the message is over the screen";
        ASSERT_TRUE(Testing::ClickButton(game.world(), "Close")) << Testing::ScreenText(game.world());
        game.Frames(30);
    }
    EXPECT_GE(claims, 1);
    EXPECT_FALSE(Testing::FindVisibleButton(game.world(), "Claim").has_value()) << "each stage pays once";
    EXPECT_TRUE(Shows(game, "First Steps II")) << "the banner moves on to the next stage\n" << Testing::ScreenText(game.world());
}

}  // namespace
}  // namespace Duskreach::Foundation
