/*
 * Drives the bag window's commands the way a player would, by clicking labelled buttons in a
 * stepped world, then checks where the items ended up. A pick decides which commands show; a
 * command moves or removes the item and reports through the static events, which the fixture
 * records in lists. The inventories come from a singleton, so the fixture holds references into
 * them and compares pieces by instance id. Items go in before the window opens, and a click is
 * followed by frames so the window can react.
 */
#include "ui/bag_commands_ui.h"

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
#include "items/inventory_events.h"
#include "items/soul_binder.h"
#include "support/canvas_fixture.h"
#include "support/screen_reader.h"
#include "support/temp_folder.h"
#include "ui/bag_window_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Foundation::Settings;
using Foundation::UIActionType;
using Meta::RequestType;

// Labels and messages are looked up in the table, so the expectations hold whatever wording the
// table carries for a key.
std::string Text(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// The name doubles as the item id and as the label the tests click. The fresh instance id is what
// tells one blade from another once they have changed places.
std::shared_ptr<Items::EquipableGear> Blade(const std::string& name) {
    auto gear = std::make_shared<Items::EquipableGear>();
    gear->ItemID = name;
    gear->itemName = name;
    gear->itemClass = Items::ItemClasses::Weapon;
    gear->AssignNewInstanceId();
    return gear;
}

// The run's bag window, opened, worked by clicks on what it shows.
class BagCommandsUITest : public Testing::CanvasFixture {
protected:
    BagCommandsUITest() {
        Engine::SaveSystem::Reset();
        // Saving is pointed into the temporary folder, so a run of the tests does not touch a file
        // elsewhere.
        Engine::SaveSystem::SetFile(folder / "save.json");
        Items::InstallGearLink();
        listening += GameStaticEvents::OnRequestMessage.Subscribe(
            [this](RequestType type, const std::string& text) { requests.emplace_back(type, text); });
        listening += GameStaticEvents::OnUIAction.Subscribe([this](UIActionType action) { actions.push_back(action); });
    }
    // The body runs before the members are destroyed, so the save path is cleared while the
    // temporary folder still exists.
    ~BagCommandsUITest() override {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
    }
    void Open() {
        window = &BuildBagWindow(*root);
        window->object().SetActive(true);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.016f);
    }
    // Returns whether the button was found, so a test can stop on a missing label. The two frames
    // let the window redraw before the next check.
    bool Click(const std::string& label) {
        const bool shown = Testing::ClickButton(world, label);
        Frames(2);
        return shown;
    }
    bool Shown(const std::string& label) { return Testing::FindVisibleButton(world, label).has_value(); }

    Testing::TempFolder folder;
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    Gear::GearingManager& gear = Gear::GearingManager::Instance();
    // Both inventories are reached through the manager reference above, so that member has to stay
    // declared before them.
    Items::Inventory& bag = inventories.BagInventory();
    Items::Inventory& weapon = *inventories.Find(Settings::weaponInventory);
    BagWindowUI* window = nullptr;
    std::vector<std::pair<RequestType, std::string>> requests;
    std::vector<UIActionType> actions;
    // Declared after the lists its callbacks append to, so it is destroyed before them.
    Engine::Connections listening;
};

TEST_F(BagCommandsUITest, EquippingSwapsWithTheWornPieceAndUnequippingAFullBagGoesToStorage) {
    auto worn = Blade("Old");
    weapon.AddItem(*worn, 1);
    auto fresh = Blade("New");
    bag.AddItem(*fresh, 1);
    Open();
    EXPECT_FALSE(Shown(Text("Equip"))) << "no commands before a pick";
    ASSERT_TRUE(Click("New"));
    EXPECT_TRUE(Shown(Text("Equip")));
    EXPECT_TRUE(Shown(Text("Destroy")));
    ASSERT_TRUE(Click(Text("Equip")));
    EXPECT_EQ(weapon.Peek(0)->InstanceID, fresh->InstanceID);
    EXPECT_EQ(bag.FilledSlots(), 1) << "the old piece took the new one's place";
    EXPECT_EQ(bag.Peek(0)->InstanceID, worn->InstanceID);
    window->commands->Equip();  // a second press without a new pick does nothing
    EXPECT_EQ(weapon.Peek(0)->InstanceID, fresh->InstanceID);

    // Slot 0 already holds the old blade, so filling starts at 1 and leaves no room for the piece
    // about to be unequipped.
    for (int i = 1; i < bag.slotCount(); ++i) bag.AddItem(*Blade("Filler"), 1);
    // A worn piece is labelled with its slot name, a colon and the item name.
    ASSERT_TRUE(Click(Text("Slot_Gear_Weapon") + ": New"));
    EXPECT_FALSE(Shown(Text("Destroy"))) << "the bag's commands are for the bag";
    ASSERT_TRUE(Click(Text("Unequip")));
    EXPECT_EQ(weapon.Peek(0), nullptr);
    EXPECT_EQ(inventories.GearInventory().FindInstance(fresh->InstanceID), 0);
    EXPECT_EQ(requests.back(), std::pair(RequestType::GenericMessage, Text("BagFull_MoveToWh")));
}

TEST_F(BagCommandsUITest, DestroyingAsksFirstAndTakesTheBindersRecordWithIt) {
    auto binder = std::make_shared<Items::SoulBinder>();
    binder->ItemID = "Binder";
    binder->itemName = "Binder";
    binder->AssignNewInstanceId();
    bag.AddItem(*binder, 1);
    inventories.AddSoulbinder(binder->InstanceID, std::nullopt);
    auto worn = Blade("Worn");
    weapon.AddItem(*worn, 1);
    Open();
    ASSERT_TRUE(Click("Binder"));
    ASSERT_TRUE(Click(Text("Destroy")));
    EXPECT_EQ(requests.back(), std::pair(RequestType::DeleteFromBagRequest, Text("Destroy") + "\nBinder x1?"));
    EXPECT_EQ(bag.FilledSlots(), 1) << "nothing goes before the confirmation";
    // Called directly in place of the confirmation's Yes; the click on Destroy only raised the
    // request.
    window->commands->DestroyItem();
    EXPECT_EQ(bag.FilledSlots(), 0);
    EXPECT_FALSE(inventories.soulBinders.contains(binder->InstanceID));
    EXPECT_EQ(requests.back(), std::pair(RequestType::GenericMessage, "Binder x1\n" + Text("Destroyed")));

    // A worn piece cannot be destroyed from here: the error sound, no message, nothing gone.
    requests.clear();
    // The selection event carries the item, its inventory's name and the slot index, which picks
    // the worn blade without a click.
    Items::InventoryEvents::OnSelected.Invoke(Engine::Handle<Items::InventoryItem>(weapon.At(0).get()),
                                              std::string(Settings::weaponInventory), 0);
    window->commands->DestroyItem();
    // The list of actions was not cleared, so a count of one also shows that the earlier
    // destruction raised no error.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), UIActionType::Error), 1);
    EXPECT_TRUE(requests.empty());
    EXPECT_NE(weapon.Peek(0), nullptr);
}

}  // namespace
}  // namespace Duskreach::UI
