/*
 * Checks a single inventory apart from the manager: how it fills slots, takes stacks out, and
 * turns itself into a saved form and back. The saved form holds parallel lists for type, text and
 * quantity in slot order, so positions and gaps carry meaning. Fill rebuilds items from it with
 * the definitions in Items::LookupCache, and keeps an entry it has no definition for so that it
 * can be written out again. The fixture replaces that shared cache, which lets a test choose what
 * counts as known.
 */
#include "items/inventory.h"

#include "engine/core/world.h"
#include "items/equipable_gear.h"
#include "items/inventory_unit.h"
#include "items/items.h"
#include "items/unknown_item.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

// Builds an item without registering it: its id counts as known once a test puts the item in
// Items::LookupCache.
template <class T = InventoryUnit>
std::shared_ptr<T> Definition(std::string id, int maxStack = 99) {
    auto item = std::make_shared<T>();
    item->ItemID = id;
    item->itemName = id;
    item->MaxStack = maxStack;
    item->canBeCarriedInBag = true;
    return item;
}

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Herb and Sword are the known ids from here on; the former cache returns in TearDown.
        saved_ = std::exchange(Items::LookupCache, {});
        Items::LookupCache["Herb"] = Definition("Herb");
        Items::LookupCache["Sword"] = Definition<EquipableGear>("Sword", 1);
    }
    void TearDown() override { Items::LookupCache = std::move(saved_); }

private:
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(InventoryTest, TheSavedFormKeepsEverySlotAndAnUnknownItemAsItWas) {
    Inventory bag("Bag", "Player1", 3);
    ASSERT_TRUE(bag.AddItem(*Definition("Herb"), 4));
    auto sword = Definition<EquipableGear>("Sword", 1);
    sword->InstanceID = "sword-1";
    ASSERT_TRUE(bag.AddItem(*sword, 1));
    // Taking out the whole stack empties slot 0 without moving the sword up, so the saved lists
    // have an empty entry on either side of it.
    ASSERT_TRUE(bag.RemoveAt(0, 4));
    SerializedInventory saved = bag.Serialize();
    EXPECT_EQ(saved.ContentType, (std::vector<std::string>{"", "EquipableGear", ""}));
    EXPECT_EQ(saved.ContentQuantity, (std::vector<int>{0, 1, 0}));

    // A stack whose data is gone keeps its slot and its text, and comes back with the data.
    saved.ContentType[2] = "Dragon";
    // No definition accounts for shine, so it comes back only if the text itself is kept.
    saved.ContentInstance[2] = R"({"ItemID":"DragonScale","shine":7})";
    saved.ContentQuantity[2] = 3;
    Inventory restored("Bag", "Player1", 3);
    Testing::LogCapture log;
    restored.Fill(saved);
    EXPECT_EQ(restored.At(0), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<EquipableGear>(restored.At(1)), nullptr);
    EXPECT_EQ(restored.At(1)->InstanceID, "sword-1");
    ASSERT_NE(std::dynamic_pointer_cast<UnknownItem>(restored.At(2)), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "DragonScale"));
    EXPECT_EQ(restored.Serialize(), saved) << "written back as it was read";
    // The save's text is the saved form's, though written straight from the slots.
    EXPECT_EQ(restored.OnSave(), Engine::ToJsonText(Engine::Json(restored.Serialize())));

    Items::LookupCache["DragonScale"] = Definition("DragonScale");
    Inventory later("Bag", "Player1", 3);
    // The same record now gives a usable item: its ItemID leads to the new definition, although
    // the saved type is still Dragon.
    later.Fill(saved);
    ASSERT_NE(std::dynamic_pointer_cast<InventoryUnit>(later.At(2)), nullptr);
    EXPECT_EQ(later.At(2)->Quantity, 3);
}

// The run record keeps its bag's saved form between saves: each fill gives what a fresh one
// holds, whatever the kept one held before.
TEST_F(InventoryTest, AKeptSavedFormIsRefilledToAFreshOne) {
    Inventory bag("B\xc3\xa4g", "Player1", 3);
    SerializedInventory kept;
    kept.InventoryType = 5;
    kept.DrawContentInInspector = true;
    // The lists have 5 entries for a bag of 3 slots, so whatever a refill fails to overwrite or
    // cut off shows in the comparison.
    kept.ContentType = {"x", "y", "z", "w", "v"};
    kept.ContentInstance = {"a long text that must not be left behind", "", "", "", ""};
    kept.ContentQuantity = {9, 9, 9, 9, 9};
    const auto same = [&](const char* step) {
        // The record passes from one step to the next without being cleared, so a refill also has
        // to deal with what the step before left in it.
        bag.SerializeInto(kept);
        EXPECT_EQ(kept, bag.Serialize()) << step;
    };
    same("an empty bag over a larger record");
    ASSERT_TRUE(bag.AddItem(*Definition("Herb"), 4));
    auto sword = Definition<EquipableGear>("Sword", 1);
    // Quotes and bytes beyond ASCII need care in JSON text, and both ways of filling the record
    // must agree on them.
    sword->InstanceID = "\xe4\xb8\xad \"1\"";
    ASSERT_TRUE(bag.AddItem(*sword, 1));
    same("two stacks");
    ASSERT_TRUE(bag.RemoveAt(0, 4));
    same("one taken out");
}

TEST_F(InventoryTest, ARecordLargerThanTheInventoryLosesNothing) {
    Inventory big("Bag", "Player1", 4);
    big.AddItem(*Definition("Herb", 1), 1);
    big.AddItem(*Definition("DragonScale", 1), 1);  // unknown to the data
    SerializedInventory saved = big.Serialize();
    // Moves the Herb from slot 0 to slot 3. The stacks then lie in slots 1 and 3, both beyond the
    // single slot of the small inventory.
    std::swap(saved.ContentType[0], saved.ContentType[3]);
    std::swap(saved.ContentInstance[0], saved.ContentInstance[3]);
    std::swap(saved.ContentQuantity[0], saved.ContentQuantity[3]);
    Inventory small("Bag", "Player1", 1);
    Testing::LogCapture log;
    small.Fill(saved);
    const SerializedInventory again = small.Serialize();
    int filled = 0;
    for (const std::string& type : again.ContentType) filled += type.empty() ? 0 : 1;
    // One stack takes the slot and the other is held aside. Serialize lists both, so here it gives
    // more entries than the inventory has slots.
    EXPECT_EQ(filled, 2) << "the stack that found no slot is kept for the next save";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "finds no room"));
    EXPECT_EQ(small.OnSave(), Engine::ToJsonText(Engine::Json(again))) << "the stack kept aside is in the save's text";
}

TEST_F(InventoryTest, StacksFillBeforeFreeSlotsAndWhatDoesNotFitChangesNothing) {
    struct Case {
        const char* name;
        int maxStack;
        std::vector<int> before;  // quantities of Herb in the 3 slots, 0 empty
        int add;
        bool added;
        std::vector<int> after;
    };
    // From a stack of 8 with a maximum of 10, adding 5 puts 2 on it and 3 in the next slot. With
    // {8, 10, 0} there is room for 2 + 0 + 10 = 12, so 13 is refused and the 8 is not even topped
    // up. Adding 0 counts as a failure.
    const Case cases[] = {
        {"onto the stack first", 10, {4, 0, 0}, 5, true, {9, 0, 0}},
        {"then a free slot", 10, {8, 0, 0}, 5, true, {10, 3, 0}},
        {"over several free slots", 10, {0, 0, 0}, 25, true, {10, 10, 5}},
        {"too many: nothing", 10, {8, 10, 0}, 13, false, {8, 10, 0}},
        {"nothing to add", 10, {0, 0, 0}, 0, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory inventory("Bag", "Player1", 3);
        auto herb = Definition("Herb", c.maxStack);
        for (int i = 0; i < 3; ++i)
            if (c.before[static_cast<std::size_t>(i)] > 0) {
                // Sets up the slots without AddItem, the call under test, which would merge
                // stacks. The cases list their filled slots first, so the stack for i lands in
                // slot i.
                auto stack = herb->Copy();
                stack->Quantity = c.before[static_cast<std::size_t>(i)];
                inventory.AddToFreeSlot(stack);
            }
        EXPECT_EQ(inventory.AddItem(*herb, c.add), c.added);
        std::vector<int> after;
        for (int i = 0; i < 3; ++i) after.push_back(inventory.At(i) ? inventory.At(i)->Quantity : 0);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(InventoryTest, GearNeverStacksAndARemovalOfMoreThanASlotHoldsChangesNothing) {
    Inventory inventory("GearInventory", "Player1", 2);
    // The maximum of 5 does not count for gear: two swords need two slots, and a third finds none.
    auto sword = Definition<EquipableGear>("Sword", 5);
    EXPECT_TRUE(inventory.AddItem(*sword, 2));
    EXPECT_EQ(inventory.FilledSlots(), 2);
    EXPECT_FALSE(inventory.AddItem(*sword, 1));
    // The slot holds 1, so a removal of 2 is refused, not cut down to 1.
    EXPECT_FALSE(inventory.RemoveAt(0, 2));
    EXPECT_EQ(inventory.FilledSlots(), 2);
    EXPECT_TRUE(inventory.RemoveAt(0, 1));
    EXPECT_EQ(inventory.FilledSlots(), 1);
}

// A bag saved before items had instance ids and a database still comes back as its items.
TEST_F(InventoryTest, AnOlderSavedBagComesBack) {
    SerializedInventory older;
    // 3 rows of 8 would be 24 slots, while the lists have 3 entries and the bag has 40 slots.
    // These numbers need not agree for the entries to be placed.
    older.NumberOfRows = 3;
    older.NumberOfColumns = 8;
    older.InventoryName = "Bag";
    older.ContentType = {"InventoryUnit", "", "EquipableGear"};
    // The texts carry no InstanceID. The gap at slot 1 is kept, so the sword comes back in slot 2.
    older.ContentInstance = {R"({"ItemID":"Herb","itemClass":0,"canBeCarriedInBag":true})", "",
                             R"({"ItemID":"Sword","itemClass":2,"canBeCarriedInBag":true})"};
    older.ContentQuantity = {7, 0, 1};
    Inventory bag("Bag", "Player1", 40);
    bag.Fill(older);
    ASSERT_NE(std::dynamic_pointer_cast<InventoryUnit>(bag.At(0)), nullptr);
    EXPECT_EQ(bag.At(0)->Quantity, 7);
    ASSERT_NE(std::dynamic_pointer_cast<EquipableGear>(bag.At(2)), nullptr);
    EXPECT_EQ(bag.FilledSlots(), 2);
}

}  // namespace
}  // namespace Duskreach::Items
