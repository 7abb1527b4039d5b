/*
 * Checks how one inventory slot draws the item it holds: border colour by rarity, icon material,
 * and the wish-list mark. The slot fetches its item through a callback, and the tests change that
 * item and then raise a content event to make it redraw. Gear brings its own material, while a
 * soul binder's material also depends on a record in the inventories manager. That record is
 * shared state, so a reset follows each test.
 */
#include "ui/inventory_slot_ui.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/resources/resource_lookups.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/soul_binder.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

class InventorySlotUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Object& slot = world.CreateObject("Slot");
        look = &slot.AddComponent<InventorySlotUI>();
        // Two borders, so that a redraw which colours just the first one is noticed when the slot
        // is emptied.
        for (const char* name : {"Top", "Bottom"}) look->borders.push_back(&world.CreateObject(name, &slot).AddComponent<Engine::Image>());
        look->icon = &slot.AddComponent<Engine::Image>();
        look->wishlisted = &world.CreateObject("Mark", &slot);
        // The slot asks for the item when it redraws. Assigning held alone changes nothing on
        // screen until Changed() runs.
        look->slotItem = [this] { return held.get(); };
    }
    void TearDown() override { Engine::SaveSystem::Reset(); }
    // An inventory change, and the frame after it.
    void Changed() {
        Items::InventoryEvents::OnContentChanged.Invoke("Bag");
        world.Step(0.01f);
        world.Step(0.01f);
    }
    // An icon without a material gives an empty name, so plain looks can be compared as text.
    std::string Material() const { return look->icon->material() ? look->icon->material()->name() : std::string(); }

    Engine::World world;
    InventorySlotUI* look = nullptr;
    std::shared_ptr<Items::InventoryItem> held;
};

TEST_F(InventorySlotUITest, AFilledSlotTakesItsRarityAndAnEmptiedOneTheDefaultLook) {
    auto gear = std::make_shared<Items::EquipableGear>();
    gear->itemRarity = Gear::Rarity::Epic;
    gear->InstanceID = "g1";
    held = gear;
    // Switched on by hand first; otherwise the later check would pass even if the redraw never
    // touched the mark.
    look->wishlisted->SetActive(true);
    Changed();
    EXPECT_EQ(look->borders[0]->color(), Foundation::GetRarityColor(Gear::Rarity::Epic));
    EXPECT_EQ(Material(), "") << "gear without a material of its own looks plain";
    EXPECT_FALSE(look->wishlisted->activeSelf()) << "gear is no wish-listed material";

    gear->spriteMaterial = "Glowing";
    Changed();
    EXPECT_EQ(Material(), "Glowing");

    // The previous look was epic and glowing, so this shows that emptying resets the colour and
    // material and does not merely skip the update.
    held.reset();
    Changed();
    for (const auto& border : look->borders) EXPECT_EQ(border->color(), look->defaultColor);
    EXPECT_EQ(Material(), "");
    EXPECT_FALSE(look->wishlisted->activeSelf());
}

TEST_F(InventorySlotUITest, ABinderShowsItsMaterialOnlyWhileItsAffixIsRecorded) {
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    auto binder = std::make_shared<Items::SoulBinder>();
    binder->InstanceID = "b1";
    binder->soulBinderMaterial = "SoulBound";
    held = binder;
    Changed();
    EXPECT_EQ(Material(), "");
    // A record without an affix is enough for the material to show. The item itself is the same
    // object throughout.
    inventories.AddSoulbinder("b1", std::nullopt);
    Changed();
    EXPECT_EQ(Material(), "SoulBound");
    inventories.RemoveSoulbinder("b1");
    Changed();
    EXPECT_EQ(Material(), "");
}

}  // namespace
}  // namespace Duskreach::UI
