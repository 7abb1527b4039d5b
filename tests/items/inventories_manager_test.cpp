/*
 * Covers how the inventories manager routes items between its inventories, and how it saves and
 * loads its own record of blueprints and soul binders. An added item tries the bag, then the
 * warehouse, or the gear storage if it is gear, and then the fallback; the tests steer it by
 * filling the inventories that come earlier. What the player is told and how often a save happens
 * are read from events the fixture subscribes to. The record tests hand text straight to OnLoad
 * and take it from OnSave, without a file.
 */
#include "items/inventories_manager.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "items/gear_link.h"
#include "items/equipable_gear.h"
#include "items/inventory_unit.h"
#include "items/soul_binder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

using Foundation::GameStaticEvents;
using Foundation::Settings;

// A message as the player reads it.
std::string Text(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// T picks the item type, for example EquipableGear for gear. No InstanceID is set here; a test
// that needs a known one assigns it.
template <class T = InventoryUnit>
std::shared_ptr<T> Item(std::string id, bool carried = true, int maxStack = 99) {
    auto item = std::make_shared<T>();
    item->ItemID = id;
    item->itemName = id;
    item->MaxStack = maxStack;
    item->canBeCarriedInBag = carried;
    return item;
}

class InventoriesManagerTest : public ::testing::Test {
protected:
    InventoriesManagerTest() {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile(folder / "save.json");
        listening += GameStaticEvents::OnRequestMessage.Subscribe([this](Meta::RequestType type, const std::string& text) {
            // Other request types are dropped, so a comparison with the whole list sees popups
            // alone.
            if (type == Meta::RequestType::PopupMessage) messages.push_back(text);
        });
        listening += Engine::SaveSystem::OnStoreEvent().Subscribe([this](const std::string& name) {
            if (name == Engine::SaveSystem::kSave) ++saves;
        });
    }
    ~InventoriesManagerTest() override {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
    }
    // Fills every slot of the inventory with one-of-a-kind stacks.
    static void Fill(Inventory& inventory) {
        // A maximum stack of 1 and a different id per slot mean that a later add finds neither a
        // free slot nor a stack to join. The result of AddItem is not checked, so an inventory
        // that already holds something is filled up and the surplus refused.
        for (int i = 0; i < inventory.slotCount(); ++i) inventory.AddItem(*Item("Filler" + std::to_string(i), true, 1), 1);
    }
    int Count(const std::string& text) const { return static_cast<int>(std::count(messages.begin(), messages.end(), text)); }

    Testing::TempFolder folder;
    Engine::World world;
    InventoriesManager& inventories = InventoriesManager::Instance();
    std::vector<std::string> messages;
    int saves = 0;
    Engine::Connections listening;
};

TEST_F(InventoriesManagerTest, TheElevenInventoriesHaveTheirSizes) {
    const std::pair<std::string_view, int> sizes[] = {
        {Settings::bagInventory, 40},      {Settings::mainInventory, 256},    {Settings::gearInventory, 100},
        {Settings::weaponInventory, 1},    {Settings::armorInventory, 1},     {Settings::circletInventory, 1},
        {Settings::necklaceInventory, 1},  {Settings::beltInventory, 1},      {Settings::ringInventory, 1},
        {Settings::bracerInventory, 1},    {Settings::fallbackInventory, 256}};
    for (auto [name, slots] : sizes) {
        Inventory* inventory = inventories.Find(name);
        ASSERT_NE(inventory, nullptr) << name;
        EXPECT_EQ(inventory->slotCount(), slots) << name;
        EXPECT_EQ(inventory->playerId(), "Player1");
    }
    // The loop would not notice an extra inventory, so the total is checked too: bag, warehouse,
    // gear storage, seven worn slots and the fallback make 11.
    EXPECT_EQ(inventories.Inventories().size(), 11u);
}

TEST_F(InventoriesManagerTest, AddsGoToTheBagThenStorageThenTheFallbackSayingSoOnceUntilARecovery) {
    Fill(inventories.BagInventory());
    EXPECT_TRUE(inventories.AddItem(*Item("Ore"), 5));
    EXPECT_EQ(inventories.MainInventory().QuantityOf("Ore"), 5) << "a full bag sends it to the warehouse";
    // Going on to the warehouse is silent; the notice comes with the fallback.
    EXPECT_TRUE(messages.empty());

    // Ore already takes one of the 256 slots, so 255 fillers find a place and the last is refused.
    Fill(inventories.MainInventory());
    auto sword = Item<EquipableGear>("Sword", true, 1);
    EXPECT_TRUE(inventories.AddGear(*sword, 1));
    EXPECT_EQ(inventories.GearInventory().QuantityOf("Sword"), 1) << "gear goes to gear storage";
    // The bag and the warehouse are full, and the free slots in gear storage are not used for
    // items that are not gear, so both stacks go to the fallback.
    EXPECT_TRUE(inventories.AddItem(*Item("Herb"), 3));
    EXPECT_TRUE(inventories.AddItem(*Item("Bone"), 2));
    EXPECT_EQ(inventories.FallbackInventory().QuantityOf("Herb"), 3);
    EXPECT_EQ(inventories.FallbackInventory().QuantityOf("Bone"), 2);
    EXPECT_EQ(Count(Text("AllInventoriesFull")), 1) << "said once for both";

    inventories.RecoverItemsFromFallbackInventory();  // nothing fits: it stays, and is said again
    EXPECT_TRUE(inventories.FallbackInventoryNotEmpty());
    EXPECT_EQ(Count(Text("FallbackInventoryNotEmpty")), 1);
    messages.clear();
    // The recovery let the notice be sent again although it moved nothing, so this overflow is
    // announced.
    EXPECT_TRUE(inventories.AddItem(*Item("Wood"), 1));
    EXPECT_EQ(Count(Text("AllInventoriesFull")), 1) << "after a recovery the next overflow is said again";

    // Reset empties the warehouse but keeps its 256 slots, which gives Herb, Bone and Wood room to
    // return.
    inventories.MainInventory().Reset(256);
    messages.clear();
    inventories.RecoverItemsFromFallbackInventory();
    EXPECT_FALSE(inventories.FallbackInventoryNotEmpty());
    EXPECT_EQ(inventories.MainInventory().QuantityOf("Herb"), 3);
    // Comparing the whole list also shows that no notice about leftovers came with the success.
    EXPECT_EQ(messages, std::vector<std::string>{Text("ItemsRecoveredFromFallback")});
    // One save for each of the two recoveries, the one that moved nothing included.
    EXPECT_EQ(saves, 2);
}

// A new piece is kept as it is, in the same place a copy of it would have gone.
TEST_F(InventoriesManagerTest, ANewGearPieceGoesWhereACopyWouldAndIsKeptItself) {
    struct Case {
        const char* name;
        int filled;  // bag, then gear storage, then the fallback
        std::string_view where;
    };
    for (const Case c : {Case{"the bag first", 0, Settings::bagInventory}, Case{"then gear storage", 1, Settings::gearInventory},
                         Case{"then the fallback", 2, Settings::fallbackInventory}, Case{"nowhere", 3, {}}}) {
        SCOPED_TRACE(c.name);
        // The four cases share one manager, so its inventories are emptied and the mark for a sent
        // notice is cleared before each.
        for (Inventory* inventory : inventories.Inventories()) inventory->Reset(inventory->slotCount());
        Inventory* order[] = {&inventories.BagInventory(), &inventories.GearInventory(), &inventories.FallbackInventory()};
        for (int i = 0; i < c.filled; ++i) Fill(*order[i]);
        inventories.fallbackMessageSent = false;
        messages.clear();
        auto copied = Item<EquipableGear>("Sword", true, 1);
        copied->InstanceID = "copied";
        auto kept = Item<EquipableGear>("Sword", true, 1);
        kept->InstanceID = "kept";
        // The 7 is there to be overwritten: AddNewGear must leave the piece in its slot with a
        // quantity of 1.
        kept->Quantity = 7;
        Testing::LogCapture log;
        // Both adds end up in the same inventory, since the first takes just one of its free
        // slots.
        EXPECT_EQ(inventories.AddGear(*copied, 1), !c.where.empty());
        EXPECT_EQ(inventories.AddNewGear(kept), !c.where.empty());
        if (c.where.empty()) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Sword x1 was not added"));
            // With no inventory to search in this case, the checks below do not apply.
            continue;
        }
        const std::vector<std::shared_ptr<InventoryItem>>& content = inventories.Find(c.where)->Content();
        const auto at = [&](const char* id) {
            // Content has entries for empty slots too, and those are null, so s is tested before
            // its id is read.
            return std::find_if(content.begin(), content.end(), [&](const auto& s) { return s && s->InstanceID == id; });
        };
        ASSERT_NE(at("copied"), content.end());
        ASSERT_NE(at("kept"), content.end());
        // Compares addresses: a copy with the same id would pass the search but fail here.
        EXPECT_EQ(at("kept")->get(), kept.get()) << "the piece itself";
        EXPECT_EQ((*at("kept"))->Quantity, 1);
        // In the third case both pieces reach the fallback, yet the notice comes once. In the
        // first two cases it does not come.
        EXPECT_EQ(Count(Text("AllInventoriesFull")), c.filled >= 2 ? 1 : 0);
    }
}

TEST_F(InventoriesManagerTest, AnAddThatEvenTheFallbackRefusesAddsNothingAndSaysWhy) {
    Fill(inventories.BagInventory());
    Fill(inventories.MainInventory());
    Fill(inventories.FallbackInventory());
    Testing::LogCapture log;
    // The bag, the warehouse and the fallback are full, so the add gives false and logs the id
    // with the amount. The zero below shows that no part of the 5 was placed.
    EXPECT_FALSE(inventories.AddItem(*Item("Ore"), 5));
    EXPECT_EQ(inventories.QuantityInInventory("Ore"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Ore x5 was not added"));
}

TEST_F(InventoriesManagerTest, RecoveringAnEmptyFallbackOnlySaysSoAndDoesNotSave) {
    inventories.RecoverItemsFromFallbackInventory();
    EXPECT_EQ(messages, std::vector<std::string>{Text("NoItemsInFallbackInventory")});
    // Nothing was moved, so there is nothing to save.
    EXPECT_EQ(saves, 0);
}

TEST_F(InventoriesManagerTest, MovingToAFullWarehouseGoesToTheFallbackAndAMoveNoneTakesChangesNothing) {
    Fill(inventories.MainInventory());
    Inventory& bag = inventories.BagInventory();
    for (int round = 0; round < 2; ++round) {
        bag.AddItem(*Item("Herb"), 12);
        // The bag is empty when a round begins, so the Herb lies in slot 0, the slot being moved.
        // Two rounds of 12 make the 24 in the fallback.
        EXPECT_TRUE(inventories.MoveToWarehouse(bag, 0));
        EXPECT_EQ(bag.At(0), nullptr);
    }
    EXPECT_EQ(inventories.FallbackInventory().QuantityOf("Herb"), 24);
    // Unlike repeated calls of AddItem, repeated moves do not hold the notice back, so two rounds
    // give two.
    EXPECT_EQ(Count(Text("AllInventoriesFull")), 2) << "a move says it every time";

    // The Herb keeps its slot and the fillers take the rest, so neither the warehouse nor the
    // fallback can accept Bone.
    Fill(inventories.FallbackInventory());
    bag.AddItem(*Item("Bone"), 4);
    Testing::LogCapture log;
    // The stack may not leave the bag for good until a place is found, or a refused move would
    // lose it.
    EXPECT_FALSE(inventories.MoveToWarehouse(bag, 0));
    ASSERT_NE(bag.At(0), nullptr) << "nothing took the stack: it stays where it was";
    EXPECT_EQ(bag.At(0)->Quantity, 4);
    EXPECT_FALSE(inventories.MoveToWarehouse(bag, 5)) << "an empty slot moves nothing";
}

TEST_F(InventoriesManagerTest, RemovalsTakeTheWarehouseFirstAndAShortRemovalTakesNothing) {
    inventories.MainInventory().AddItem(*Item("Ore"), 3);
    inventories.BagInventory().AddItem(*Item("Ore"), 10);
    // The warehouse gives its 3 and the bag the other 2, so 8 of 13 are left. Asking for 9 after
    // that is refused as a whole, not met in part.
    EXPECT_TRUE(inventories.RemoveItem("Ore", 5));
    EXPECT_EQ(inventories.QuantityInWarehouse("Ore"), 0);
    EXPECT_EQ(inventories.BagInventory().QuantityOf("Ore"), 8);
    EXPECT_FALSE(inventories.RemoveItem("Ore", 9));
    EXPECT_EQ(inventories.QuantityInInventory("Ore"), 8);

    auto sword = Item<EquipableGear>("Sword", true, 1);
    sword->InstanceID = "sword-1";
    // Enters the piece in acquiredGears. Removing it has to clear this entry as well as the bag
    // slot, which the end of the test checks.
    ASSERT_NE(OwnGearPiece(*sword), nullptr);
    inventories.AddGear(*sword, 1);
    // No piece has this id, so nothing is removed and the result is false.
    EXPECT_FALSE(inventories.RemoveGear("sword-2"));
    EXPECT_TRUE(inventories.RemoveItem(*sword, 1));
    EXPECT_EQ(inventories.BagInventory().QuantityOf("Sword"), 0);
    EXPECT_FALSE(Gear::GearingManager::Instance().acquiredGears.contains("sword-1"));
}

// Entering the tower: gear to gear storage, what may not be carried to the warehouse, each into
// the first free slot; carried items stay for the town to store.
TEST_F(InventoriesManagerTest, EnteringTheTowerSortsTheBagByTheCarryRule) {
    Inventory& bag = inventories.BagInventory();
    bag.AddItem(*Item<ActionItem>("Infusion", true), 2);
    bag.AddItem(*Item("Ore", false), 5);
    auto sword = Item<EquipableGear>("Sword", true, 1);
    sword->InstanceID = "sword-1";
    bag.AddItem(*sword, 1);
    // The manager reacts to the event itself, so the test calls none of its methods here.
    GameStaticEvents::InvokeGameEvent(Settings::enterTower);
    // The Infusion alone stays: it is not gear and may be carried. The sword may be carried too,
    // but as gear it leaves anyway.
    EXPECT_EQ(bag.FilledSlots(), 1);
    EXPECT_EQ(bag.QuantityOf("Infusion"), 2);
    EXPECT_EQ(inventories.MainInventory().QuantityOf("Ore"), 5);
    ASSERT_NE(inventories.GearInventory().At(0), nullptr);
    EXPECT_EQ(inventories.GearInventory().At(0)->InstanceID, "sword-1");

    // Outside the run a character's arrival drops what may not be carried.
    bag.AddItem(*Item("Key", false), 1);
    GameStaticEvents::InvokeGameEvent(Settings::characterInstantiated);
    EXPECT_EQ(bag.QuantityOf("Key"), 0);
    EXPECT_EQ(bag.QuantityOf("Infusion"), 2);
}

TEST_F(InventoriesManagerTest, TheRecordKeepsBlueprintsAndBindersWithAnEmptyOneAsNull) {
    inventories.AddBlueprint("BlueprintSword");
    // nullopt means a binder that is known but has no affix. It is written as null instead of
    // being left out, so the id survives a save.
    inventories.AddSoulbinder("empty", std::nullopt);
    inventories.AddSoulbinder("full", Gear::GearBonusInstance(Combat::Stats::ATK, false, true, 4.5f, {0.5f, 1.f}, 2, true));
    const std::string text = inventories.OnSave();
    // The exact text is compared, so the order of the members and the form of the numbers must
    // stay the same when the writing changes.
    EXPECT_EQ(text,
              R"({"blueprints":["BlueprintSword"],"soulBinders":{"empty":null,"full":{"guid":null,"stat":1,)"
              R"("currentValue":4.5,"isPercentage":false,"isPercentageOnUI":true,"valueIncrements":[0.5,1.0],)"
              R"("upgradeTimes":2,"soulBinded":true}}})");

    // This binder has no affix of its own yet. Its InstanceID equals a key in the record, which
    // ties the two together on loading.
    auto binder = Item<SoulBinder>("SoulBinderRare", true, 1);
    binder->InstanceID = "full";
    inventories.MainInventory().AddItem(*binder, 1);
    // Cleared so that what is found after the load has to come from the text.
    inventories.blueprints.clear();
    inventories.soulBinders.clear();
    // The added blank must not disturb the reading, and the next OnSave gives the text without it.
    inventories.OnLoad(text + " ");
    EXPECT_FALSE(inventories.loadFailed);
    EXPECT_TRUE(inventories.HasBlueprint("BlueprintSword"));
    std::optional<Gear::GearBonusInstance> affix;
    // The return value tells whether the id is known, and the second argument receives what is
    // bound to it: here true with an empty affix.
    ASSERT_TRUE(inventories.SearchSoulbindedAffix("empty", affix));
    EXPECT_FALSE(affix.has_value());
    auto* held = dynamic_cast<SoulBinder*>(inventories.MainInventory().At(0).get());
    ASSERT_TRUE(held && held->Soulbinded()) << "the binder in the warehouse holds its affix again";
    EXPECT_EQ(held->BindedAffix()->upgradeTimes, 2);
    EXPECT_EQ(inventories.OnSave(), text);
    inventories.OnLoad(R"({"somethingNew":1})");
    EXPECT_FALSE(inventories.loadFailed) << "unknown members are ignored, missing ones read as empty";
    EXPECT_TRUE(inventories.blueprints.empty());
}

TEST_F(InventoriesManagerTest, ARecordThatCannotBeReadFailsTheLoadAndKeepsTheBinders) {
    inventories.AddSoulbinder("kept", std::nullopt);
    int failed = 0;
    listening += Engine::SaveSystem::OnStoreEvent().Subscribe([&](const std::string& name) {
        if (name == Engine::SaveSystem::kLoadFailed) ++failed;
    });
    // Four ways to be unreadable: no JSON, a text where a list belongs, a text where the number of
    // stat belongs, and a list at the top instead of an object.
    for (const char* text : {"not json", R"({"blueprints":"x"})", R"({"soulBinders":{"b":{"stat":"ATK"}}})", "[]"}) {
        SCOPED_TRACE(text);
        Testing::LogCapture log;
        // Added again for each text because a failed load empties the blueprints; without it the
        // check for emptiness would prove nothing. The binder is added once and has to outlast all
        // four failures.
        inventories.AddBlueprint("Owned");
        inventories.OnLoad(text);
        EXPECT_TRUE(inventories.loadFailed);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize InventoriesManager data: "));
        EXPECT_TRUE(inventories.blueprints.empty());
        EXPECT_TRUE(inventories.soulBinders.contains("kept"));
    }
    // One event for each of the four texts.
    EXPECT_EQ(failed, 4);
}

}  // namespace
}  // namespace Duskreach::Items
