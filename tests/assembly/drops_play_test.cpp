/*
 * Lets a scripted player clear a floor as the warrior and checks what was gathered on the way. Two
 * event subscriptions count pickups during play; once the run reports the level as completed, the
 * counts are checked along with the run statistics and the bag.
 */
#include "assembly/game_manager.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/shared/game_state.h"
#include "foundation/shared/game_static_events.h"
#include "items/inventories_manager.h"
#include "meta/statistics_manager.h"
#include "support/scripted_player.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// Through the real scenes and inputs only: what the slain enemies drop flies to the player, and
// the floor ends with Rozuvov picked up and items in the run's bag.
TEST(DropsPlayTest, TheFirstFloorEndsWithRozuvovAndItemsPickedUp) {
    // Seeded before the game is built, so that whatever these generators give during its start
    // also follows from fixed seeds.
    Engine::Random::InitState(7);
    Engine::SharedRandom::Seed(7);
    Engine::Guid::Seed(7);
    Testing::ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    int rozuvovPickups = 0;
    int loot = 0;
    Engine::Connections listening;
    // The handlers hold references to the counters, which are declared first and so outlive the
    // connections. The int is ignored: this counts pickups, not the amount gained.
    listening += GameStaticEvents::OnRozuvovPicked.Subscribe([&](int) { ++rozuvovPickups; });
    listening += GameStaticEvents::OnLootPicked.Subscribe([&](auto) { ++loot; });
    Testing::ScriptedPlayer player(game.world());
    const bool cleared = player.PlayUntil(
        [] {
            // Looked up afresh at each check; a missing manager counts as not yet cleared.
            const GameManager* run = GameManager::Instance();
            return run && run->gameState == GameState::LevelCompleted;
        },
        300.f);
    ASSERT_TRUE(cleared) << player.stuckReport();
    const Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
    ASSERT_NE(statistics, nullptr);
    EXPECT_GT(rozuvovPickups, 0);
    EXPECT_GT(statistics->runRozuvovGained, 0);
    EXPECT_GT(loot, 0);
    EXPECT_GT(Items::InventoriesManager::Instance().BagInventory().FilledSlots(), 0) << "the items went into the run's bag";
    std::printf("Rozuvov %d from %d pickups, %d items, bag slots %d\n", statistics->runRozuvovGained, rozuvovPickups, loot,
                Items::InventoriesManager::Instance().BagInventory().FilledSlots());
}

}  // namespace
}  // namespace Duskreach::Foundation
