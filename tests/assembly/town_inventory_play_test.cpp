// The town's inventory screen as a player works it: opened from the town with the keys, a piece
// of the starting gear equipped with the mouse, and the next run's character stronger for it.
#include "assembly/game_manager.h"
#include "combat/entity_stats.h"
#include "assembly/login_manager.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// The warrior's attack in the first run of a new account, with or without the starting sword worn.
float FirstRunAttack(bool equipSword) {
    Testing::TitleFixture game;
    game.Start();
    EXPECT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    EXPECT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    if (equipSword) {
        game.Tap("downArrow");  // from the way into the tower to the inventory
        game.Tap("enter");
        EXPECT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Iron sword").has_value(); }, 2.f))
            << Testing::ScreenText(game.world());
        EXPECT_TRUE(Testing::ClickButton(game.world(), "Iron sword"));
        game.Frames(2);
        EXPECT_TRUE(Testing::ClickButton(game.world(), "Equip"));
        game.Frames(2);
        EXPECT_TRUE(Testing::FindVisibleButton(game.world(), "Weapon: Iron sword")) << Testing::ScreenText(game.world());
        game.Tap("escape");
        EXPECT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Enter the tower").has_value(); }, 2.f));
        game.Tap("upArrow");  // the focus is still on the inventory button
    }
    game.Tap("enter");  // the town asks first: Enter on its focused Yes answers
    game.Frames(5);
    game.Tap("enter");
    EXPECT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    game.Frames(5);
    GameManager* run = GameManager::Instance();
    Player::Character* hero = run ? run->GetCharacter() : nullptr;
    return hero ? hero->entityStats->StatValue(Combat::Stats::ATK) : -1.f;
}

TEST(TownInventoryPlayTest, TheSwordEquippedInTownRaisesTheNextRunsAttack) {
    const float plain = FirstRunAttack(false);
    const float armed = FirstRunAttack(true);
    ASSERT_GT(plain, 0.f);
    EXPECT_FLOAT_EQ(armed, plain + 10.f) << "the iron sword's first level gives 10 attack";
}

}  // namespace
}  // namespace Duskreach::Foundation
