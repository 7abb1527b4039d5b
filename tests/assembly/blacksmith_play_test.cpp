// The town's blacksmith as a player works him, with the pointer on what is drawn: his ledger
// lists the gear recipes the account may make (a blueprint recipe stays hidden until its
// blueprint is owned), a recipe whose materials are lacking is refused at the craft button, a
// ring forged from a circlet asks for no piece the player lacks, and the refiner opens from his
// entry buttons.
#include "assembly/login_manager.h"
#include "engine/core/random.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Foundation {
namespace {

bool Click(Testing::TitleFixture& game, std::string_view label) {
    const bool shown = Testing::ClickButton(game.world(), label);
    game.Frames(20);
    return shown;
}

bool Shown(Testing::TitleFixture& game, std::string_view label) {
    return game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), label).has_value(); }, 2.f);
}

bool Says(Testing::TitleFixture& game, std::string_view text) {
    return Testing::ScreenText(game.world()).find(text) != std::string::npos;
}

TEST(BlacksmithPlayTest, TheLedgerListsOwnedRecipesRefusesALackingCraftAndLeadsToTheRefiner) {
    Engine::Random::InitState(5);
    Testing::TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);

    ASSERT_TRUE(game.WalkToCharacter("Blacksmith", "Blacksmith", "Porter_Town_Crafters", "To the crafters' stalls"))
        << Testing::ScreenText(game.world());
    game.Tap("e");
    ASSERT_TRUE(Shown(game, "Refiner")) << Testing::ScreenText(game.world());
    EXPECT_TRUE(Shown(game, "Soul binder")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Workbench")) << Testing::ScreenText(game.world());

    // The recipes without blueprint are listed; the sword needs one the new account lacks.
    EXPECT_TRUE(Shown(game, "Hide belt")) << Testing::ScreenText(game.world());
    EXPECT_FALSE(Testing::FindVisibleButton(game.world(), "Iron sword").has_value()) << Testing::ScreenText(game.world());

    // No leather: the belt's craft button asks nothing.
    ASSERT_TRUE(Click(game, "Hide belt"));
    EXPECT_TRUE(Says(game, "0/4")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Craft"));
    EXPECT_FALSE(Says(game, "?</color>")) << "no request for a craft the materials do not cover\n" << Testing::ScreenText(game.world());

    // The ring consumes a circlet the player does not own: still refused, and no gear window opens.
    ASSERT_TRUE(Click(game, "Garnet ring")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Craft"));
    EXPECT_FALSE(Testing::FindVisibleButton(game.world(), "Put in").has_value()) << Testing::ScreenText(game.world());
    EXPECT_FALSE(Says(game, "?</color>")) << Testing::ScreenText(game.world());

    // Escape steps back to the entry buttons; the refiner opens from there and Escape closes it.
    game.SkipTourOffer();
    game.Tap("escape");
    game.Frames(20);
    ASSERT_TRUE(Click(game, "Refiner")) << Testing::ScreenText(game.world());
    EXPECT_TRUE(Shown(game, "Refine")) << Testing::ScreenText(game.world());
    EXPECT_TRUE(Says(game, "To Next Lv")) << Testing::ScreenText(game.world());
    game.SkipTourOffer();
    game.Tap("escape");
    game.Frames(20);
    EXPECT_TRUE(Shown(game, "Workbench")) << Testing::ScreenText(game.world());
    game.Tap("escape");
    ASSERT_TRUE(game.StepUntil([&] { return !Testing::FindVisibleButton(game.world(), "Workbench").has_value(); }, 2.f))
        << Testing::ScreenText(game.world());
}

}  // namespace
}  // namespace Duskreach::Foundation
