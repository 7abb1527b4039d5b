// The town's inventory screen as a player works it: opened from the town with the keys, the
// starting sword worn (and taken off again) with the mouse, and the next run's attack following it.
#include "assembly/game_manager.h"
#include "combat/entity_stats.h"
#include "assembly/login_manager.h"
#include "engine/core/random.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

enum class Sword { LeftInTheBag, Worn, WornAndTakenOff };

bool Click(Testing::TitleFixture& game, std::string_view label) {
    const bool shown = Testing::ClickButton(game.world(), label);
    game.Frames(2);
    return shown;
}

// The warrior's attack in the first run of a new account, whose starting gear waits in the bag.
// Every game runs on one seed, so that the starting gear rolls the same affixes each time.
float FirstRunAttack(Sword sword) {
    Engine::Random::InitState(41);
    Engine::SharedRandom::Seed(41);
    Engine::Guid::Seed(41);
    Testing::TitleFixture game;
    game.Start();
    EXPECT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    EXPECT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    game.SkipTourOffer();  // the first visit offers the town's tour: Escape skips it
    game.Frames(20);
    if (sword != Sword::LeftInTheBag) {
        // Through the porter to the warehouse, whose keeper opens the inventory.
        EXPECT_TRUE(game.WalkTo("Porter_Town_Warehouse", "To the warehouse"));
        game.Tap("e");
        game.Frames(150);
        EXPECT_TRUE(game.WalkTo("Character_WarehouseManager", "Warehouse keeper"));
        game.Tap("e");
        EXPECT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Iron sword").has_value(); }, 2.f))
            << Testing::ScreenText(game.world());
        EXPECT_TRUE(Click(game, "Iron sword"));
        EXPECT_TRUE(Click(game, "Equip"));
        EXPECT_TRUE(Testing::FindVisibleButton(game.world(), "Weapon: Iron sword")) << Testing::ScreenText(game.world());
        if (sword == Sword::WornAndTakenOff) {
            EXPECT_TRUE(Click(game, "Weapon: Iron sword"));
            EXPECT_TRUE(Click(game, "Unequip"));
            EXPECT_TRUE(Testing::FindVisibleButton(game.world(), "Weapon: -"));
        }
        game.Tap("escape");
        EXPECT_TRUE(game.StepUntil([&] { return !Testing::FindVisibleButton(game.world(), "Equip").has_value(); }, 2.f));
        EXPECT_TRUE(game.WalkTo("Porter_Warehouse_Town", "To the town square"));
        game.Tap("e");
        game.Frames(150);
    }
    EXPECT_TRUE(game.EnterTowerFromTown());
    EXPECT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    game.Frames(5);
    GameManager* run = GameManager::Instance();
    Player::Character* hero = run ? run->GetCharacter() : nullptr;
    return hero ? hero->entityStats->StatValue(Combat::Stats::ATK) : -1.f;
}

TEST(TownInventoryPlayTest, TheSwordWornInTownRaisesTheNextRunsAttackAndTakenOffDoesNot) {
    const float plain = FirstRunAttack(Sword::LeftInTheBag);
    ASSERT_GT(plain, 0.f);
    // The iron sword's first level gives 10 attack, and an affix may give more.
    EXPECT_GE(FirstRunAttack(Sword::Worn), plain + 10.f);
    EXPECT_FLOAT_EQ(FirstRunAttack(Sword::WornAndTakenOff), plain);
}

}  // namespace
}  // namespace Duskreach::Foundation
