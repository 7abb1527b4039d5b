/*
 * Exercises equipping, unequipping and sorting on the real inventories, reached through the
 * manager's singleton. A test builds pieces, puts them in the bag, the gear storage or the weapon
 * slot, calls the function under test and then checks what lies in which slot. Pieces are compared
 * by instance id, not by pointer. The fixture points the save system at a temporary folder and
 * counts the gearChanged events, so a refused action shows as an unchanged count.
 */
#include "items/gear_equip.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

using Foundation::GameStaticEvents;
using Foundation::Settings;

std::shared_ptr<EquipableGear> Piece(const std::string& id, ItemClasses itemClass, Gear::Rarity rarity = Gear::Rarity::Common,
                                     int set = 0) {
    auto gear = std::make_shared<EquipableGear>();
    gear->ItemID = id;
    gear->itemName = id;
    gear->itemClass = itemClass;
    gear->itemRarity = rarity;
    gear->gearSet = set;
    gear->canBeCarriedInBag = true;
    // Gives the piece its own id, so that a test can follow it from slot to slot even when others
    // share its ItemID.
    gear->AssignNewInstanceId();
    return gear;
}

std::shared_ptr<InventoryUnit> Thing(const std::string& id, ItemClasses itemClass, Gear::Rarity rarity) {
    auto item = std::make_shared<InventoryUnit>();
    item->ItemID = id;
    item->itemName = id;
    item->itemClass = itemClass;
    item->itemRarity = rarity;
    return item;
}

// The ids of the first five slots, "" for an empty one.
std::vector<std::string> Front(const Inventory& inventory) {
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(inventory.Peek(i) ? inventory.Peek(i)->ItemID : "");
    return ids;
}

class GearEquipTest : public ::testing::Test {
protected:
    GearEquipTest() {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile(folder / "save.json");
        InstallGearLink();
        listening += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
            if (name == Settings::gearChanged) ++gearChanged;
        });
    }
    ~GearEquipTest() override {
        // The save system outlives the fixture, so its file is unset here, before the member
        // folder is destroyed.
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
    }

    Testing::TempFolder folder;
    // Declared ahead of the references below: members are initialised in this order, so the world
    // exists by the time Instance() is called.
    Engine::World world;
    InventoriesManager& inventories = InventoriesManager::Instance();
    Gear::GearingManager& gear = Gear::GearingManager::Instance();
    Inventory& bag = inventories.BagInventory();
    Inventory& weapon = *inventories.Find(Settings::weaponInventory);
    int gearChanged = 0;
    // Declared last and so destroyed first, before the counter its handler writes to.
    Engine::Connections listening;
};

TEST_F(GearEquipTest, EquippingSwapsTheWornPieceIntoTheFreedSlotFromTheBagOrTheGearStorage) {
    for (Inventory* source : {&inventories.BagInventory(), &inventories.GearInventory()}) {
        // Empties the weapon slot that the former round left full, so the first equip meets a free
        // slot. The source then holds Herb in slot 0, Sword in 1 and Axe in 2.
        weapon.Reset(1);
        source->Reset(source->slotCount());
        source->AddItem(*Thing("Herb", ItemClasses::Consumable, Gear::Rarity::Common), 1);
        auto first = Piece("Sword", ItemClasses::Weapon);
        auto second = Piece("Axe", ItemClasses::Weapon);
        source->AddItem(*first, 1);
        source->AddItem(*second, 1);
        ASSERT_TRUE(EquipFromSlot(*source, 1)) << source->inventoryName();
        EXPECT_EQ(weapon.Peek(0)->InstanceID, first->InstanceID);
        // Herb and Axe are left. Slot 1 stays free instead of closing up, which is why the Axe is
        // still found in slot 2.
        EXPECT_EQ(source->FilledSlots(), 2);
        // Into an occupied slot: the former piece takes the place the new one left.
        ASSERT_TRUE(EquipFromSlot(*source, 2));
        EXPECT_EQ(weapon.Peek(0)->InstanceID, second->InstanceID);
        EXPECT_EQ(source->Peek(2)->InstanceID, first->InstanceID);
        EXPECT_EQ(source->FilledSlots(), 2);
    }
    // Two equips for each of the two sources.
    EXPECT_EQ(gearChanged, 4);
    // Not gear, an empty slot, or the equipment slot itself: nothing moves.
    EXPECT_FALSE(EquipFromSlot(bag, 0));
    EXPECT_FALSE(EquipFromSlot(bag, 30));
    EXPECT_FALSE(EquipFromSlot(weapon, 0));
    EXPECT_EQ(gearChanged, 4);
}

TEST_F(GearEquipTest, EquippedGearIsWhatTheGearManagerCountsAfterTheRefresh) {
    auto sword = Piece("Sword", ItemClasses::Weapon);
    bag.AddItem(*sword, 1);
    ASSERT_TRUE(EquipFromSlot(bag, 0));
    gear.RefreshEquippedGears();
    ASSERT_EQ(gear.equippedGears.size(), 1u);
    EXPECT_EQ(gear.equippedGears.begin()->second, sword->InstanceID);
    ASSERT_EQ(Unequip(weapon), UnequipResult::ToBag);
    gear.RefreshEquippedGears();
    EXPECT_TRUE(gear.equippedGears.empty());
}

TEST_F(GearEquipTest, UnequippingGoesToTheBagOrWithAFullBagToTheGearStorage) {
    auto sword = Piece("Sword", ItemClasses::Weapon);
    weapon.AddItem(*sword, 1);
    // The fillers are gear and do not stack, so one add per slot fills the bag and leaves no room
    // for the sword.
    for (int i = 0; i < bag.slotCount(); ++i) bag.AddItem(*Piece("Filler", ItemClasses::Ring), 1);
    EXPECT_EQ(Unequip(weapon), UnequipResult::ToGearStorage);
    // FindInstance gives a slot index, so 0 means the first slot of the storage.
    EXPECT_EQ(inventories.GearInventory().FindInstance(sword->InstanceID), 0);
    EXPECT_EQ(Unequip(weapon), UnequipResult::Nothing);
    // The bag is full, but it is not an equipment slot, so nothing can be unequipped from it. The
    // count of 1 below is the one unequip that moved something.
    EXPECT_EQ(Unequip(bag), UnequipResult::Nothing);
    EXPECT_EQ(gearChanged, 1);
}

TEST_F(GearEquipTest, SortingPacksToTheFrontInEachStoragesOrder) {
    Inventory& main = inventories.MainInventory();
    using R = Gear::Rarity;
    // The gaps between the stacks let the result show packing as well as order. Rarity decides
    // first, from high to low. Of the two Rare stacks the binder comes first, although the
    // catalyst stood in the earlier slot.
    main.PutAt(3, Thing("RareCatalyst", ItemClasses::Catalyst, R::Rare));
    main.PutAt(9, Thing("LegendaryHerb", ItemClasses::Consumable, R::Legendary));
    main.PutAt(20, Thing("RareBinder", ItemClasses::SoulBinder, R::Rare));
    main.PutAt(40, Thing("CommonHerb", ItemClasses::Consumable, R::Common));
    SortWarehouse(main);
    EXPECT_EQ(main.slotCount(), InventoriesManager::kMainSlots);
    EXPECT_EQ(Front(main),
              (std::vector<std::string>{"LegendaryHerb", "RareBinder", "RareCatalyst", "CommonHerb", ""}));
    EXPECT_EQ(main.FilledSlots(), 4);

    Inventory& storage = inventories.GearInventory();
    // Here the set number decides first, from low to high, and rarity only within a set: Set1Rare
    // comes before Set2Epic.
    storage.PutAt(5, Piece("Set2Common", ItemClasses::Ring, R::Common, 2));
    storage.PutAt(7, Piece("Set1Rare", ItemClasses::Ring, R::Rare, 1));
    storage.PutAt(8, Piece("Set2Epic", ItemClasses::Belt, R::Epic, 2));
    storage.PutAt(60, Piece("Set1Epic", ItemClasses::Belt, R::Epic, 1));
    SortGearStorage(storage);
    EXPECT_EQ(Front(storage),
              (std::vector<std::string>{"Set1Epic", "Set1Rare", "Set2Epic", "Set2Common", ""}));
}

}  // namespace
}  // namespace Duskreach::Items
