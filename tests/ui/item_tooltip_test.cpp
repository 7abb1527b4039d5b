/*
 * Checks the tooltip for stackable items, which follows the inventory selection event. Selecting a
 * stack fills the fields and fades the tooltip in; an empty slot or a piece of gear hides it. With
 * hiding turned off, an empty slot blanks the fields after a delay instead, which is tested by
 * calling the display method directly.
 */
#include "ui/item_tooltip.h"

#include "engine/core/world.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Items::InventoryEvents;

class ItemTooltipTest : public ::testing::Test {
protected:
    ItemTooltipTest() {
        ore.ItemID = "Ore";
        ore.itemName = "Iron ore";
        ore.itemRarity = Gear::Rarity::Legendary;
        ore.Quantity = 7;
        sword.ItemID = "Sword";
        sword.itemName = "Sword";
        // Called for its effect alone: the shared inventories exist before the tooltip is built.
        Items::InventoriesManager::Instance();
        tooltip = &BuildItemTooltip(world.CreateObject("Screen"), {0.f, 0.f});
        world.Step(0.02f);
    }
    // Raises the event as a click in the main inventory would, then runs fifteen frames, 0.3 s, so
    // that a fade has finished when the test looks.
    void Select(Items::InventoryItem* item) {
        InventoryEvents::OnSelected.Invoke(Engine::Handle<Items::InventoryItem>(item), "MainInventory", 0);
        for (int i = 0; i < 15; ++i) world.Step(0.02f);
    }

    Engine::World world;
    Items::InventoryUnit ore;
    Items::EquipableGear sword;
    ItemTooltip* tooltip = nullptr;
};

TEST_F(ItemTooltipTest, ShowsTheSelectedStackAndHidesForEmptySlotsAndGear) {
    EXPECT_TRUE(tooltip->hidden());
    Select(&ore);
    EXPECT_FALSE(tooltip->hidden());
    EXPECT_FLOAT_EQ(tooltip->canvasGroup->alpha, 1.f);
    EXPECT_EQ(tooltip->itemName->text(), "Iron ore");
    EXPECT_EQ(tooltip->itemQuantity->text(), "Qty 7");
    EXPECT_TRUE(tooltip->sparkles->activeSelf()) << "above Epic";
    EXPECT_EQ(tooltip->selectedItemId(), "Ore");

    Select(&sword);
    EXPECT_TRUE(tooltip->hidden()) << "gear is the gear tooltip's";
    // Brings the tooltip back first, so the empty selection has something visible to hide.
    Select(&ore);
    Select(nullptr);
    EXPECT_TRUE(tooltip->hidden());
    EXPECT_EQ(tooltip->selectedItemId(), "");
}

TEST_F(ItemTooltipTest, WithoutHidingAnEmptySlotClearsTheFieldsAfterTheDelay) {
    tooltip->hideOnEmptySlot = false;
    tooltip->DisplayItemDetails(&ore, 0.f);
    EXPECT_EQ(tooltip->itemName->text(), "Iron ore");
    tooltip->DisplayItemDetails(nullptr, 0.1f);
    EXPECT_EQ(tooltip->itemName->text(), "Iron ore") << "not before the delay";
    // Ten frames make 0.2 s, past the 0.1 s delay.
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_EQ(tooltip->itemName->text(), "");
    EXPECT_FALSE(tooltip->sparkles->activeSelf());
}

}  // namespace
}  // namespace Duskreach::UI
