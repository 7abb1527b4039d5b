// The ship captain's floors as a player meets them: a lifetime record of any class opens the
// floors of its tens, and the toll of a later floor can be waived by watching the stand-in video;
// closing the video early keeps the player in the town with a message, and a watched one enters
// the tower at that floor without spending anything.
#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "assembly/player_account_data.h"
#include "engine/save/preferences.h"
#include "engine/save/save_store.h"
#include "foundation/ads/ads_manager.h"
#include "meta/persistent_class_statistics.h"
#include "meta/rozuvov_currency.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::ClickButton;
using Testing::FindVisibleButton;
using Testing::ScreenText;

// A Warrior account whose Mage once reached floor 23.
void WriteAccount(const Testing::TitleFixture& game) {
    Meta::PersistentStatisticsTable table;
    table["Mage"].runAttempts = 2;
    table["Mage"].highestFloorReached = 23;
    table["Mage"].fastestClearRun = -1.f;
    ASSERT_TRUE(game.WriteAccount(Testing::TitleFixture::ReturningAccount({"Warrior", "Mage"}),
                                  {{"TestPlayerID-StatisticsManager-PERSISTENT_STATISTICS", Engine::Json(table).dump()}}));
}

bool Shows(Testing::TitleFixture& game, std::string_view label, float seconds = 3.f) {
    return game.StepUntil([&] { return FindVisibleButton(game.world(), label).has_value(); }, seconds);
}

bool Click(Testing::TitleFixture& game, std::string_view label) {
    if (!Shows(game, label)) return false;
    const bool clicked = ClickButton(game.world(), label);
    game.Frames(10);
    return clicked;
}

TEST(TownFloorsPlayTest, TheBestFloorOfAnyClassOpensItsTensAndAWatchedVideoWaivesTheToll) {
    // The advertisement question was answered on an earlier day.
    Engine::Preferences::SetInt(AdsManager::HAS_SET_CONSENT_KEY, 1);
    Testing::TitleFixture game;
    WriteAccount(game);
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    const int rozuvov = Economy::RozuvovCurrency::Instance().Rozuvov;

    ASSERT_TRUE(game.WalkTo("Character_ShipCaptain", "Ship captain")) << ScreenText(game.world());
    game.Tap("e");
    ASSERT_TRUE(Shows(game, "Floor 1")) << ScreenText(game.world());
    for (const char* open : {"Floor 1", "Floor 10", "Floor 20"}) EXPECT_TRUE(FindVisibleButton(game.world(), open)) << open;
    for (const char* closed : {"Floor 30", "Floor 80"}) EXPECT_FALSE(FindVisibleButton(game.world(), closed)) << closed;

    // Closing the video early: no entrance, and the reason on screen.
    ASSERT_TRUE(Click(game, "Floor 20"));
    ASSERT_TRUE(Click(game, "Free with a video")) << ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Close (no reward)")) << ScreenText(game.world());
    ASSERT_TRUE(game.StepUntil([&] { return ScreenText(game.world()).find("The free offer could not be played") != std::string::npos; }, 2.f))
        << ScreenText(game.world());
    game.Frames(60);
    EXPECT_EQ(game.activeScene(), "TownScene");
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, rozuvov);
    ASSERT_TRUE(Click(game, "Close")) << ScreenText(game.world());

    // Watched to the end: the tower at floor 20, for nothing.
    ASSERT_TRUE(Click(game, "Floor 20")) << ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Free with a video")) << ScreenText(game.world());
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "MainGameScene"; }, 20.f)) << ScreenText(game.world());
    ASSERT_TRUE(game.StepUntil([&] { return GameManager::Instance() != nullptr; }));
    game.Frames(10);
    EXPECT_EQ(GameManager::Instance()->GetCurrentFloor(), 20);
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, rozuvov);
}

}  // namespace
}  // namespace Duskreach::Foundation
