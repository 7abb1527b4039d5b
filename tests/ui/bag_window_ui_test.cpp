/*
 * Checks the text of an open bag window against the inventory behind it, first empty, then after a
 * stack is added and partly removed.
 */
#include "ui/bag_window_ui.h"

#include "engine/canvas/text.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

class BagWindowUITest : public Testing::CanvasFixture {};

// The bag shows what it holds while it is open, and follows every change.
TEST_F(BagWindowUITest, TheOpenBagListsItsStacksAndFollowsChanges) {
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    BagWindowUI& bag = BuildBagWindow(world.CreateObject("Hud"));
    bag.object().SetActive(true);
    world.Step(0.016f);
    EXPECT_EQ(bag.contentText->text(), "The bag is empty.");

    Items::InventoryUnit ore;
    ore.ItemID = "Ore";
    ore.itemName = "Iron ore";
    // A limit of 99 lets the five pieces share one stack, hence a single line.
    ore.MaxStack = 99;
    inventories.AddItem(ore, 5);
    world.Step(0.016f);
    EXPECT_EQ(bag.contentText->text(), "Iron ore  x5\n");
    // No frame passes before the next check, so the text must change within the removal itself: 5
    // - 2 leaves x3.
    inventories.RemoveItem("Ore", 2);
    EXPECT_EQ(bag.contentText->text(), "Iron ore  x3\n");
}

}  // namespace
}  // namespace Duskreach::UI
