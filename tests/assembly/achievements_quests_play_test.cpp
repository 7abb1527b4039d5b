// The town's achievements screen and daily quest panel as a player reaches them: the herald on the
// square talked to with E, the quest panel by its tab at the screen's edge; both read on the
// screen and closed with Escape.
#include "assembly/login_manager.h"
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
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);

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

}  // namespace
}  // namespace Duskreach::Foundation
