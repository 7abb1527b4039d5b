// The town's merchants and crafter as a player works them, with the pointer on what is drawn:
// the new account's starting sword sold to the gear merchant for 5 % of its price, and the
// crafter's workbench opened on a recipe.
#include "engine/core/random.h"
#include "assembly/login_manager.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace Duskreach::Foundation {
namespace {

bool Click(Testing::TitleFixture& game, std::string_view label) {
    const bool shown = Testing::ClickButton(game.world(), label);
    game.Frames(20);
    return shown;
}

// The merchant's budget as its screen shows it; -1 when none is shown.
int Budget(Testing::TitleFixture& game) {
    const std::string text = Testing::ScreenText(game.world());
    const std::size_t at = text.find("Budget: ");
    if (at == std::string::npos) return -1;
    std::string digits;
    for (std::size_t i = at + 8; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i)
        if (text[i] != ',') digits += text[i];
    return digits.empty() ? -1 : std::stoi(digits);
}

bool Shown(Testing::TitleFixture& game, std::string_view label) {
    return game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), label).has_value(); }, 2.f);
}

TEST(MerchantPlayTest, TheStartingSwordSellsToTheGearMerchantAndTheCrafterOpensARecipe) {
    Engine::Random::InitState(5);
    Testing::TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);

    // Walked up to the gear merchant on the square; E talks to him.
    ASSERT_TRUE(game.WalkToCharacter("GearMerchant", "Gear merchant", "", "")) << Testing::ScreenText(game.world());
    game.Tap("e");
    ASSERT_TRUE(Click(game, "Sell")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Shown(game, "Iron sword 300")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Iron sword 300"));
    const int budget = Budget(game);
    ASSERT_GT(budget, 15);
    const std::string summary = Testing::ScreenText(game.world());
    EXPECT_NE(summary.find("\n15\n"), std::string::npos) << "300 x 5 % = 15\n" << summary;
    ASSERT_TRUE(Click(game, "Sell"));  // the sell button asks first
    ASSERT_TRUE(Shown(game, "Sell")) << Testing::ScreenText(game.world());
    EXPECT_NE(Testing::ScreenText(game.world()).find("for <color=#FFCB36>15</color>?"), std::string::npos)
        << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Sell"));  // the window's confirm button
    EXPECT_FALSE(Testing::FindVisibleButton(game.world(), "Iron sword 300").has_value()) << "sold";
    EXPECT_EQ(Budget(game), budget - 15);
    game.Tap("escape");  // the result message
    game.Frames(20);
    game.Tap("escape");  // back to the merchant's front page
    game.Frames(20);
    game.Tap("escape");  // and out of the screen
    ASSERT_TRUE(game.StepUntil([&] { return !Testing::FindVisibleButton(game.world(), "Sell").has_value(); }, 2.f))
        << Testing::ScreenText(game.world());

    // Through the porter to the crafters' stalls.
    ASSERT_TRUE(game.WalkToCharacter("Crafter", "Crafter", "Porter_Town_Crafters", "To the crafters' stalls"));
    game.Tap("e");
    ASSERT_TRUE(Click(game, "Workbench")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Essence")) << Testing::ScreenText(game.world());
    const std::string bench = Testing::ScreenText(game.world());
    EXPECT_NE(bench.find("A drop of condensed magic."), std::string::npos) << bench;
    EXPECT_NE(bench.find("Craft x1"), std::string::npos) << bench;
}

}  // namespace
}  // namespace Duskreach::Foundation
