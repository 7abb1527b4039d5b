/*
 * Plays the inventory screen by its visible labels and checks what the clicks do to the shared
 * inventories, the gear manager and the recorded events. A click on an item or a worn row selects
 * it, and a command button then acts on that selection. Deleting takes two steps: the button
 * raises a request, and MoveSelectedToBin carries the deletion out. Inventories and gear are
 * singletons, so every test starts and ends with a reset of the save system, and most tests stock
 * the inventories before the screen opens.
 */
#include "ui/inventory_commands_ui.h"

#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/soul_binder.h"
#include "support/canvas_fixture.h"
#include "support/screen_reader.h"
#include "support/temp_folder.h"
#include "ui/inventory_screen_layout.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Foundation::Settings;
using Foundation::UIActionType;
using Meta::RequestType;

// Looks labels up in the same table as the screen, so the tests do not depend on the wording of
// one language.
std::string Text(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// Builds a weapon that may go in the bag. Swords can share a name and ItemID, but each has its own
// instance id, and the tests follow a piece by that id.
std::shared_ptr<Items::EquipableGear> Sword(const std::string& name) {
    auto gear = std::make_shared<Items::EquipableGear>();
    gear->ItemID = name;
    gear->itemName = name;
    gear->itemClass = Items::ItemClasses::Weapon;
    gear->canBeCarriedInBag = true;
    gear->AssignNewInstanceId();
    return gear;
}

// The screen as the town builds it, opened; every request and interface action is recorded.
class InventoryCommandsUITest : public Testing::CanvasFixture {
protected:
    // The reference members below are bound before this body runs, so they must still be valid
    // after the reset. The save file is moved into the temporary folder to keep the tests off a
    // real one.
    InventoryCommandsUITest() {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile(folder / "save.json");
        Items::InstallGearLink();
        listening += GameStaticEvents::OnRequestMessage.Subscribe(
            [this](RequestType type, const std::string& text) { requests.emplace_back(type, text); });
        listening += GameStaticEvents::OnUIAction.Subscribe([this](UIActionType action) { actions.push_back(action); });
    }
    ~InventoryCommandsUITest() override {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
    }
    // Twenty frames of 0.016 s, about 0.32 s, let the opening settle before a label is looked for.
    // Call it once per test; later openings use Show on the same screen.
    void Open() {
        screen = &BuildInventoryScreen(*root);
        world.Step(0.016f);
        screen->Show();
        Frames(20);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.016f);
    }
    // Returns whether a visible button with this label was found, so tests can assert on the click
    // itself. The two frames let the screen redraw before the next lookup.
    bool Click(std::string_view label) {
        const bool shown = Testing::ClickButton(world, label);
        Frames(2);
        return shown;
    }
    int Count(UIActionType action) const { return static_cast<int>(std::count(actions.begin(), actions.end(), action)); }

    Testing::TempFolder folder;
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    Gear::GearingManager& gear = Gear::GearingManager::Instance();
    Items::Inventory& weapon = *inventories.Find(Settings::weaponInventory);
    InventoryCommandsUI* screen = nullptr;
    std::vector<std::pair<RequestType, std::string>> requests;
    std::vector<UIActionType> actions;
    Engine::Connections listening;
};

// Equipping by clicks, the worn piece's row, and unequipping with a full bag into the storage.
TEST_F(InventoryCommandsUITest, APieceIsEquippedAndTakenOffByClicks) {
    auto sword = Sword("Sword");
    inventories.BagInventory().AddItem(*sword, 1);
    Open();
    EXPECT_FALSE(Testing::FindVisibleButton(world, Text("Equip"))) << "no commands without a selection";
    ASSERT_TRUE(Click("Sword"));
    ASSERT_TRUE(Click(Text("Equip")));
    ASSERT_NE(weapon.Peek(0), nullptr);
    EXPECT_EQ(weapon.Peek(0)->InstanceID, sword->InstanceID);
    EXPECT_EQ(Count(UIActionType::Equip), 1);
    // A worn piece is listed under its slot, so its label is the slot name, a colon and the item
    // name. Later clicks rely on this exact form.
    EXPECT_TRUE(Testing::FindVisibleButton(world, Text("Slot_Gear_Weapon") + ": Sword"));

    // Adds as many pieces as the bag has slots, which fills it whatever it already holds.
    // Unequipping then has no room there.
    for (int i = 0; i < inventories.BagInventory().slotCount(); ++i) inventories.BagInventory().AddItem(*Sword("Filler"), 1);
    ASSERT_TRUE(Click(Text("Slot_Gear_Weapon") + ": Sword"));
    ASSERT_TRUE(Click(Text("Unequip")));
    EXPECT_EQ(weapon.Peek(0), nullptr);
    // The result is a slot index: 0 means the piece lies in the first slot of the gear storage.
    EXPECT_EQ(inventories.GearInventory().FindInstance(sword->InstanceID), 0);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), std::pair(RequestType::GenericMessage, Text("BagFull_MoveToWh")));
}

// What a confirmed deletion does, by where the selection lies.
TEST_F(InventoryCommandsUITest, DeletingDependsOnWhereTheSelectionLies) {
    auto worn = Sword("Worn");
    weapon.AddItem(*worn, 1);
    // Registers the piece with the gear manager. Without this the later lookups by instance id
    // would prove nothing about deletion.
    Items::OwnGearPiece(*worn);
    auto binder = std::make_shared<Items::SoulBinder>();
    binder->ItemID = "Binder";
    binder->itemName = "Binder";
    binder->itemClass = Items::ItemClasses::SoulBinder;
    binder->AssignNewInstanceId();
    inventories.MainInventory().AddItem(*binder, 1);
    // The affix record is kept apart from the item, under its instance id. No affix is given, yet
    // a record still exists that the deletion has to remove.
    inventories.AddSoulbinder(binder->InstanceID, std::nullopt);
    auto stored = Sword("Stored");
    inventories.GearInventory().AddItem(*stored, 1);
    Items::OwnGearPiece(*stored);
    Open();

    // A worn piece: the error sound, no destruction message, nothing gone.
    ASSERT_TRUE(Click(Text("Slot_Gear_Weapon") + ": Worn"));
    ASSERT_TRUE(Click(Text("Delete")));
    EXPECT_EQ(requests.back().first, RequestType::DeleteGearRequest);
    // Drops the request raised by the button, so the list stays empty unless the refused deletion
    // adds a message.
    requests.clear();
    // Called directly in place of pressing confirm in the request window, which this screen does
    // not contain. The selection must still be the one the request was raised for.
    screen->MoveSelectedToBin();
    EXPECT_EQ(Count(UIActionType::Error), 1);
    EXPECT_TRUE(requests.empty());
    EXPECT_NE(weapon.Peek(0), nullptr);

    // A soul binder in the warehouse loses its affix record with it.
    ASSERT_TRUE(Click(Text("Warehouse")));
    ASSERT_TRUE(Click("Binder"));
    ASSERT_TRUE(Click(Text("Delete")));
    // The question holds the command, a line break and the item name, so the player can see what
    // is about to go.
    EXPECT_EQ(requests.back(), std::pair(RequestType::DeleteItemRequest, Text("Delete") + "\nBinder?"));
    screen->MoveSelectedToBin();
    EXPECT_EQ(inventories.MainInventory().FilledSlots(), 0);
    EXPECT_FALSE(inventories.soulBinders.contains(binder->InstanceID));
    EXPECT_EQ(requests.back(), std::pair(RequestType::GenericMessage, "Binder\n" + Text("Destroyed") + "!"));

    // A stored piece is forgotten by the gear manager.
    ASSERT_TRUE(Click(Text("GearStorage")));
    ASSERT_TRUE(Click("Stored"));
    ASSERT_TRUE(Click(Text("Delete")));
    screen->MoveSelectedToBin();
    EXPECT_EQ(inventories.GearInventory().FilledSlots(), 0);
    EXPECT_EQ(gear.Find(stored->InstanceID), nullptr);
    // The worn piece is still known at the end: its refused deletion left the gear manager's
    // record alone as well as the slot.
    EXPECT_NE(gear.Find(worn->InstanceID), nullptr);
}

// The recover button shows on opening exactly when the fallback holds something; moving to the
// bag from the wrong inventory changes nothing.
TEST_F(InventoryCommandsUITest, RecoverShowsOnlyWithAFallbackAndWrongMovesChangeNothing) {
    Open();
    EXPECT_FALSE(Testing::FindVisibleButton(world, Text("Recover")));
    // The fallback is checked when the screen opens, so it is closed and shown again after the
    // item has been put there.
    screen->Hide();
    Frames(20);
    auto lost = Sword("Lost");
    inventories.FallbackInventory().AddItem(*lost, 1);
    inventories.BagInventory().AddItem(*Sword("Carried"), 1);
    screen->Show();
    Frames(20);
    EXPECT_TRUE(Testing::FindVisibleButton(world, Text("Recover")));
    ASSERT_TRUE(Click("Carried"));
    // The selected piece is already in the bag, so neither move has a valid source. The buttons
    // still accept the click, and the count must stay at 1.
    ASSERT_TRUE(Click(Text("ToBag")));
    ASSERT_TRUE(Click(Text("GearToBag")));
    EXPECT_EQ(inventories.BagInventory().FilledSlots(), 1);
    ASSERT_TRUE(Click(Text("Recover")));
    EXPECT_TRUE(inventories.FallbackInventory().IsEmpty());
    // Here the button goes away without reopening, because recovering has just emptied the
    // fallback.
    EXPECT_FALSE(Testing::FindVisibleButton(world, Text("Recover")));
}

}  // namespace
}  // namespace Duskreach::UI
