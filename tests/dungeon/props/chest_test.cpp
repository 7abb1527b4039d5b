/*
 * Runs a chest in a bare world, with static game events as its link to the rest of the game. A
 * picked reward is announced by one event, which makes the rewards manager remember a unique as
 * taken and makes an open chest close. The first test follows a draw from the manager's pools, the
 * second the steps from disabled to open to closed.
 */
#include "dungeon/props/chest.h"

#include "dungeon/props/chest_rewards_manager.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Dungeon {
namespace {

RewardRef Item(const std::string& id) {
    auto r = std::make_shared<ArchitectRewardSO>();
    r->rewardID = id;
    r->rewardType = RewardType::InventoryItem;
    return r;
}

TEST(ChestTest, ItemsAreDrawnWithoutRepeatsOrTakenUniquesAndAnEmptyPoolIsReported) {
    Engine::World world;
    Testing::LogCapture log;
    auto& pools = world.CreateObject("Pools").AddComponent<ChestRewardsManager>();
    const RewardRef unique = Item("Crown");
    // The crown sits in both lists under one pointer: it can be drawn as an item, and its pick is
    // remembered because it is also a unique.
    pools.itemRewards = {Item("Sword"), Item("Ring"), unique};
    pools.uniqueRewards = {unique};
    world.StepFrames(1, 1.f / 60.f);
    Foundation::GameStaticEvents::InvokeRewardPickedEvent(unique.get(), 0);
    EXPECT_TRUE(pools.Taken("Crown"));

    auto& chest = world.CreateObject("Chest").AddComponent<Chest>();
    // With a single weighted kind, all three slots ask for an inventory item, but only two are
    // left to give.
    chest.rewardTypeWeights = {{RewardType::InventoryItem, 1}};
    const std::vector<RewardRef> rewards = chest.GetRandomRewards(3);
    EXPECT_EQ(chest.rewardTypes().size(), 3u) << "kinds may repeat";
    std::set<std::string> ids;
    for (const RewardRef& r : rewards) ids.insert(r->rewardID);
    EXPECT_EQ(ids, (std::set<std::string>{"Sword", "Ring"})) << "no repeat, no taken unique; the third slot stays empty";
    EXPECT_TRUE(log.Contains("No item has been selected for reward type InventoryItem"));
}

TEST(ChestTest, OnlyAnEnabledClosedChestOpensAndAnyPickClosesIt) {
    Engine::World world;
    auto& chest = world.CreateObject("Chest").AddComponent<Chest>();
    int shown = 0;
    Engine::Connections listening;
    listening += Foundation::GameStaticEvents::OnShowArchitectRewards.Subscribe([&] { ++shown; });
    chest.Interact();
    EXPECT_FALSE(chest.isOpened()) << "not enabled yet";
    chest.EnableChest();
    chest.Interact();
    EXPECT_TRUE(chest.isOpened());
    EXPECT_EQ(shown, 0) << "a chest without rewards spills loot instead of offering cards";
    // The pick names no reward, and the chest closes all the same.
    Foundation::GameStaticEvents::InvokeRewardPickedEvent(nullptr, 0);
    EXPECT_FALSE(chest.isOpened());
    EXPECT_FALSE(chest.isEnabled());
}

}  // namespace
}  // namespace Duskreach::Dungeon
