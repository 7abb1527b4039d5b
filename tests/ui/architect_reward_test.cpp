// The reward cards: amounts rolled when the offer is made and granted as shown, the sparkles of
// the rarest items, a bag that cannot take the item, and a limit break whose item is missing.
#include "ui/architect_reward.h"

#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/inventory_unit.h"
#include "items/items.h"
#include "support/canvas_fixture.h"
#include "ui/reward_selection_display.h"
#include "ui/reward_selection_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Duskreach::UI {
namespace {

using Dungeon::ArchitectRewardSO;
using Dungeon::RewardType;
using Foundation::GameStaticEvents;

// Builds reward offers, sends them to the selection window through the game's static events and
// picks cards as a player would. An offer rolls the amounts into the cards. The window must then
// be shown and stepped until it accepts picks, and a pick grants what the card holds. Results are
// read from the bag and from the events for rewards, currency and the cap. The bag and the item
// table are shared by the whole process, so the fixture resets the bag around each test.
std::shared_ptr<ArchitectRewardSO> Item(const std::string& id, int low, int high) {
    auto r = std::make_shared<ArchitectRewardSO>();
    r->rewardID = "Item_" + id;
    r->itemId = id;
    r->quantity = low;
    r->maxQuantity = high;
    return r;
}

// Holds the window, the rewards on offer and a bag emptied before and after each test. Offer comes
// first, then Open, then a pick on a card.
class ArchitectRewardTest : public Testing::CanvasFixture {
protected:
    void SetUp() override {
        // A fixed seed makes the rolled amounts the same on each run.
        Engine::Random::InitState(4);
        // Comes before the test items are added, so they go into a table that is already set up.
        Items::Items::EnsureInitialized();
        // One item on each side of the Epic limit, one at it, and a filler with a stack of 1, so
        // that each filler takes a slot of its own.
        for (auto [id, rarity, stack] : {std::tuple{"CardOre", Gear::Rarity::Common, 99}, std::tuple{"CardGem", Gear::Rarity::Epic, 99},
                                         std::tuple{"CardRelic", Gear::Rarity::Mythic, 99}, std::tuple{"CardFiller", Gear::Rarity::Common, 1}}) {
            auto unit = std::make_shared<Items::InventoryUnit>();
            unit->ItemID = id;
            unit->itemName = id;
            unit->itemRarity = rarity;
            unit->MaxStack = stack;
            Items::Items::LookupCache[id] = unit;
        }
        bag().Reset(bag().slotCount());
        display = &BuildRewardSelectionWindow(world);
    }
    void TearDown() override { bag().Reset(bag().slotCount()); }
    static Items::Inventory& bag() { return Items::InventoriesManager::Instance().BagInventory(); }
    void Offer(std::vector<std::shared_ptr<ArchitectRewardSO>> rewards) {
        // The event hands over plain pointers, so the offer is kept here for as long as the cards
        // may use it.
        offer_ = std::move(rewards);
        std::vector<const ArchitectRewardSO*> raw;
        for (const auto& r : offer_) raw.push_back(r.get());
        GameStaticEvents::InvokeRewardsSelectedEvent(raw);
    }
    void Open() {
        GameStaticEvents::InvokeShowArchitectRewardsEvent();
        // 2.5 seconds, enough for the window's wait and its fade. A failed assertion leaves only
        // this helper, and the test itself goes on.
        world.StepFrames(150, 1.f / 60.f);
        ASSERT_TRUE(display->CanPick()) << "open after its wait and fade";
    }
    ArchitectReward& Card(int i) { return *display->architectRewards[static_cast<std::size_t>(i)].get(); }

    RewardSelectionDisplay* display = nullptr;
    std::vector<std::shared_ptr<ArchitectRewardSO>> offer_;
};

TEST_F(ArchitectRewardTest, RangesAreRolledAtTheOfferWithoutTheirUpperBoundAndGrantedAsShown) {
    auto rozuvov = std::make_shared<ArchitectRewardSO>();
    rozuvov->rewardID = "Roz";
    rozuvov->rewardType = RewardType::Rozuvov;
    rozuvov->minRozuvovAmount = 10;
    rozuvov->maxRozuvovAmount = 20;
    std::set<int> small, fixed, amounts;
    // The upper bound is left out, so 1 to 3 gives 1 or 2 and 10 to 20 gives at most 19. Equal
    // bounds give that number. 120 offers are enough for both ends of each range to turn up.
    for (int round = 0; round < 120; ++round) {
        Offer({Item("CardOre", 1, 3), Item("CardGem", 5, 5), rozuvov});
        small.insert(Card(0).rewardQty());
        fixed.insert(Card(1).rewardQty());
        amounts.insert(Card(2).rozuvovAmount());
    }
    EXPECT_EQ(small, (std::set<int>{1, 2}));
    EXPECT_EQ(fixed, (std::set<int>{5}));
    EXPECT_EQ(*amounts.begin(), 10);
    EXPECT_EQ(*amounts.rbegin(), 19);

    // The window has not been shown yet, so this pick must do nothing.
    Card(2).PickReward();
    EXPECT_EQ(display->CanPick(), false) << "closed picks are refused";
    // No real amount is negative, so -1 would show that nothing was granted.
    int gained = -1;
    auto counting = GameStaticEvents::OnRozuvovPicked.Subscribe([&](int amount) { gained = amount; });
    Open();
    // Read before the pick, so a new roll at the moment of granting would show as a difference.
    const int shown = Card(2).rozuvovAmount();
    Card(2).PickReward();
    EXPECT_EQ(gained, shown) << "the amount the card showed";
}

TEST_F(ArchitectRewardTest, OnlyItemsRarerThanEpicSparkle) {
    // Needs no open window: the sparkle is settled when the offer is made. Epic itself is the
    // limit and stays without one.
    Offer({Item("CardRelic", 1, 1), Item("CardGem", 1, 1), Item("CardOre", 1, 1)});
    EXPECT_TRUE(Card(0).sparkles());
    EXPECT_FALSE(Card(1).sparkles());
    EXPECT_FALSE(Card(2).sparkles());
}

TEST_F(ArchitectRewardTest, AFullBagClosesTheWindowWithNothingGrantedButAStackWithRoomTakesIt) {
    std::vector<std::uint8_t> picked;
    int closed = 0;
    auto picks = GameStaticEvents::OnRewardPicked.Subscribe([&](const ArchitectRewardSO*, std::uint8_t i) { picked.push_back(i); });
    auto closes = GameStaticEvents::OnGameEvent.Subscribe([&](std::string_view name) { closed += name == Foundation::Settings::closeArchitectRewards; });
    Items::InventoryUnit filler = *Items::Items::TryGetItem("CardFiller");
    Items::InventoryUnit ore = *Items::Items::TryGetItem("CardOre");
    // One filler in each slot but one, and the ore takes the last. The bag then has no free slot,
    // but the ore's stack has room for 94 more.
    ASSERT_TRUE(bag().AddItem(filler, bag().slotCount() - 1));
    ASSERT_TRUE(bag().AddItem(ore, 5));

    // Equal bounds keep the quantities fixed, so the totals below are exact.
    Offer({Item("CardGem", 1, 1), Item("CardOre", 2, 2)});
    Open();
    // The gem has neither a free slot nor a stack to join. The pick still closes the window, which
    // needs the steps below to finish.
    Card(0).PickReward();
    EXPECT_TRUE(picked.empty()) << "no room for another item: nothing granted, no pick announced";
    EXPECT_EQ(bag().QuantityOf("CardGem"), 0);
    world.StepFrames(150, 1.f / 60.f);
    EXPECT_EQ(closed, 1) << "the window closed as a whole";
    EXPECT_FALSE(display->isOpen());

    // The same offer again: the ore joins its stack.
    Open();
    // 5 + 2 makes 7 in the one stack. The index announced is the card's place in the offer, and it
    // is the only entry because the refused pick added none.
    Card(1).PickReward();
    EXPECT_EQ(picked, std::vector<std::uint8_t>{1});
    EXPECT_EQ(bag().QuantityOf("CardOre"), 7);
}

// The limit-break item only lends the card its look: without it the cap is still raised, so a
// pick is never announced for a grant that did not happen.
TEST_F(ArchitectRewardTest, ALimitBreakWithoutItsItemStillRaisesTheCap) {
    auto breaker = std::make_shared<ArchitectRewardSO>();
    breaker->rewardID = "Break";
    breaker->rewardType = RewardType::PassiveLimitBreak;
    int raised = 0, picked = 0;
    auto raising = GameStaticEvents::OnPassiveAbilityLimitBreak.Subscribe([&] { ++raised; });
    auto picks = GameStaticEvents::OnRewardPicked.Subscribe([&](const ArchitectRewardSO*, std::uint8_t) { ++picked; });
    Offer({breaker});
    // The id belongs to the card and not to the reward, so it is changed here and the reward is
    // offered again for the card to be set up with it.
    Card(0).passiveLimitBreakId = "NoSuchItem";
    Offer({breaker});
    Open();
    Card(0).PickReward();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(picked, 1);
}

}  // namespace
}  // namespace Duskreach::UI
