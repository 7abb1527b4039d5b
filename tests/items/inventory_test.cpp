#include "items/inventory.h"

#include "engine/core/world.h"
#include "items/inventories_manager.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

std::shared_ptr<InventoryUnit> Item(std::shared_ptr<InventoryUnit> item, std::string id, int quantity) {
    item->ItemID = std::move(id);
    item->Quantity = quantity;
    item->canBeCarriedInBag = true;
    return item;
}

TEST(InventoryTest, TheSavedFormKeepsEverySlotAndSkipsWhatItCannotRead) {
    Inventory bag("Bag", "Player1", 1, 3);
    bag.Add(Item(std::make_shared<InventoryUnit>(), "Herb", 4));
    bag.Add(Item(std::make_shared<EquipableGear>(), "Sword", 1));
    bag.RemoveQuantityAt(0, 4);
    SerializedInventory saved = bag.Serialize();
    EXPECT_EQ(saved.ContentType, (std::vector<std::string>{"", "EquipableGear", ""}));
    EXPECT_EQ(saved.ContentQuantity, (std::vector<int>{0, 1, 0}));

    saved.ContentType[2] = "Dragon";
    saved.ContentInstance[2] = "{}";
    saved.ContentQuantity[2] = 1;
    Inventory restored("Bag", "Player1", 1, 3);
    Testing::LogCapture log;
    restored.Fill(saved);
    EXPECT_EQ(restored.At(0), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<EquipableGear>(restored.At(1)), nullptr);
    EXPECT_EQ(restored.At(1)->ItemID, "Sword");
    EXPECT_TRUE(restored.At(1)->CanBeCarried());
    EXPECT_EQ(restored.At(2), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "unknown item type Dragon"));
}

TEST(InventoriesManagerTest, StorageTakesGearAndItemsApartAndTheFallbackTheRest) {
    Engine::World world;
    InventoriesManager& inventories = InventoriesManager::Instance();
    Inventory& bag = inventories.BagInventory();
    Inventory& main = *inventories.Find("MainInventory");
    while (main.Add(Item(std::make_shared<InventoryUnit>(), "Filler", 1))) {
    }
    bag.Add(Item(std::make_shared<InventoryUnit>(), "Herb", 12));
    bag.Add(Item(std::make_shared<EquipableGear>(), "Sword", 1));
    inventories.MoveToWarehouse(bag, 0);
    inventories.MoveToWarehouse(bag, 1);
    inventories.MoveToWarehouse(bag, 2);
    EXPECT_EQ(bag.At(0), nullptr);
    EXPECT_EQ(bag.At(1), nullptr);
    EXPECT_EQ(inventories.Find("FallbackInventory")->At(0)->Quantity, 12);
    EXPECT_EQ(inventories.Find("GearInventory")->At(0)->ItemID, "Sword");
}

}  // namespace
}  // namespace Duskreach::Items
