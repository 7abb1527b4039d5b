/*
 * Takes a gear recipe through the blacksmith screen, from selection to the forged blade. The
 * workbench's craft button opens a window whose grid offers the owned pieces. Clicking a slot
 * picks a piece, and the add and remove buttons move it between the grid and its requirement slot.
 * The craft request only posts a message; CraftGear then consumes the chosen piece, the ore and
 * the Rozuvov. Two swords share one item id, so pieces are followed by instance id to show which
 * one was used.
 */
#include "crafting/craft_material_selection_ui.h"

#include "crafting/blacksmith_ledger_ui.h"
#include "crafting/blacksmith_screen_layout.h"
#include "crafting/craft_details.h"
#include "crafting/crafter_screen_layout.h"
#include "engine/core/world.h"
#include "engine/save/preferences.h"
#include "engine/save/user_folder.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "items/crafting_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "meta/rozuvov_currency.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Crafting {
namespace {

using Foundation::GameStaticEvents;

// The stack limit follows the template argument and not the item class: gear gets 1, since each
// piece has an instance id of its own, and other items get 999. A weapon must therefore be made
// with EquipableGear as the argument.
template <class T = Items::InventoryUnit>
std::shared_ptr<T> Definition(std::string id, Items::ItemClasses cls = Items::ItemClasses::Neutral) {
    auto item = std::make_shared<T>();
    item->ItemID = id;
    item->itemName = id;
    item->itemClass = cls;
    item->MaxStack = std::is_same_v<T, Items::EquipableGear> ? 1 : 999;
    item->canBeCarriedInBag = true;
    return item;
}

// The blacksmith's real screen on a recipe that forges a blade from a sword and two ore; the
// player owns two swords, the ore and the Rozuvov.
class GearMaterialTest : public ::testing::Test {
protected:
    // The order matters: OwnSword needs the filled lookup and the crafting manager, and the recipe
    // must be complete before its address goes out with the event. The frames between the steps
    // give the screen and then the window time to open.
    GearMaterialTest() {
        Engine::UserFolder::Set(folder.path());
        Engine::Preferences::Reset();
        saved_ = std::exchange(Items::Items::LookupCache, {});
        Items::Items::LookupCache["Ore"] = Definition("Ore");
        Items::Items::LookupCache["Sword"] = Definition<Items::EquipableGear>("Sword", Items::ItemClasses::Weapon);
        Items::Items::LookupCache["Blade"] = Definition<Items::EquipableGear>("Blade", Items::ItemClasses::Weapon);
        Items::CraftingManager::removeRozuvov = [](int amount) { return Economy::RozuvovCurrency::Instance().RemoveRozuvov(amount); };
        crafting = &world.CreateObject("CraftingManager").AddComponent<Items::CraftingManager>();
        screen = &BuildBlacksmithScreen(world.CreateObject("Town"));
        listening_ += GameStaticEvents::OnRequestMessage.Subscribe(
            [this](Meta::RequestType type, const std::string& text) { messages.push_back({type, text}); });
        world.Step(0.02f);
        Economy::RozuvovCurrency::Instance().Rozuvov = 1000;
        Items::InventoriesManager::Instance().MainInventory().AddItem(*Items::Items::TryGetItem("Ore"), 2);
        crafting->UpdateInventoryMaterials();
        // The sword owned first lands in grid slot 0 and the other in slot 1, and the tests rely
        // on that order.
        first = OwnSword();
        second = OwnSword();
        recipe.name = "Blade";
        recipe.resultId = "Blade";
        recipe.recipeCategory = Items::RecipeCategory::Weapon;
        recipe.recipeCost = 50;
        recipe.craftingMaterials = {{"Sword", 1}, {"Ore", 2}};

        screen->Show();
        screen->OpenCraftWorkbench();
        Frames(20);
        GameStaticEvents::InvokeRecipeSelectedEvent(&recipe);
        Frames(15);
        FindCraftDetails(*screen)->RaiseCraftGearRequest();  // the workbench's craft button
        Frames(20);
        selection = screen->matsSelectUI.get();
    }
    // Undoes the static changes while the members still exist: saved_ holds the lookup to move
    // back, and the temp folder is still there when the user folder stops pointing to it.
    ~GearMaterialTest() override {
        Items::CraftingManager::removeRozuvov = nullptr;
        Items::Items::LookupCache = std::move(saved_);
        Engine::Preferences::Reset();
        Engine::UserFolder::Set({});
    }
    // Works on a clone because the definition in the lookup is shared, and gives it a new id,
    // without which the two swords could not be told apart. The manager is refreshed last, once
    // the piece is in the inventory and marked as owned. The returned id lets a test name this
    // very piece.
    std::string OwnSword() {
        auto piece = Items::Items::TryGetGear("Sword")->Clone();
        piece->AssignNewInstanceId();
        Items::InventoriesManager::Instance().GearInventory().AddItem(*piece, 1);
        Items::OwnGearPiece(*piece);
        crafting->UpdateGearMaterials();
        return piece->InstanceID;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // Slots keep their places: choosing the piece in slot 0 empties that slot and does not move
    // the next piece up, so an index means the same slot before and after a choice.
    GearMaterialUI& Grid(int i) { return *selection->grid()[static_cast<std::size_t>(i)].get(); }
    // The recipe has one gear material, so only requirement slot 0 is in use; the ore is not
    // picked by piece and gets no slot.
    GearMaterialUI& Requirement() { return *selection->gearMaterialRequirements[0].get(); }
    // A slot shows a piece when its icon is drawn.
    static bool Shows(GearMaterialUI& slot) { return slot.icon && slot.icon->enabled(); }
    // Picks the piece in a slot and presses a button of the window, as the pointer does.
    void Press(GearMaterialUI& slot, void (CraftMaterialSelectionUI::*button)()) {
        // The click comes first because the add and remove buttons act on the picked piece.
        slot.OnClick();
        (selection->*button)();
        Frames(2);
    }
    // A null handle counts as not interactable, so a check that a button is on also proves that it
    // exists.
    bool Interactable(const Engine::Handle<Engine::Button>& button) const { return button && button->interactable(); }

    Testing::TempFolder folder;
    Engine::World world;
    Items::CraftingManager* crafting = nullptr;
    BlacksmithLedgerUI* screen = nullptr;
    CraftMaterialSelectionUI* selection = nullptr;
    Items::CraftingRecipeSO recipe;
    std::string first, second;
    std::vector<std::pair<Meta::RequestType, std::string>> messages;
    Engine::Connections listening_;
    std::unordered_map<std::string, Items::Items::Definition> saved_;
};

TEST_F(GearMaterialTest, TheCraftButtonOpensTheWindowOverTheDimmedWorkbenchAndClosingRestoresIt) {
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(screen->matsSelectOpen());
    EXPECT_EQ(selection->recipe(), &recipe);
    EXPECT_EQ(selection->filledSlots(), 2) << "both swords are offered";
    // The label reads chosen over needed: no sword chosen yet, one wanted.
    EXPECT_EQ(Requirement().requiredText->text(), "0/1");
    EXPECT_FALSE(selection->gearMaterialRequirements[1]->object().activeSelf()) << "one gear material, one slot";
    EXPECT_NEAR(screen->crafterCanvasGroup->alpha, BlacksmithLedgerUI::kDimmedAlpha, 0.01f);
    // The dimmed workbench stays visible but lets the pointer through, so it takes no clicks while
    // the window is open.
    EXPECT_FALSE(screen->crafterCanvasGroup->blocksRaycasts);

    selection->CloseWindow();
    Frames(20);
    EXPECT_FALSE(screen->matsSelectOpen());
    EXPECT_NEAR(screen->crafterCanvasGroup->alpha, 1.f, 0.01f);
    EXPECT_TRUE(screen->crafterCanvasGroup->blocksRaycasts);
}

TEST_F(GearMaterialTest, ASecondPieceOfTheSameGearReplacesTheFirstAndSendsItBack) {
    Press(Grid(0), &CraftMaterialSelectionUI::AddGearInstance);
    // The map leads from item id to instance id, so it holds at most one piece for each gear, and
    // its value tells which sword was chosen.
    EXPECT_EQ(selection->selectedGearMats().at("Sword"), first);
    EXPECT_EQ(Requirement().requiredText->text(), "1/1");
    EXPECT_FALSE(Shows(Grid(0))) << "the chosen piece left the grid";

    // No removal is needed first: the new id takes over the Sword entry, so the map still has one
    // entry and the piece it replaced returns to slot 0.
    Press(Grid(1), &CraftMaterialSelectionUI::AddGearInstance);
    EXPECT_EQ(selection->selectedGearMats().at("Sword"), second);
    EXPECT_EQ(selection->selectedGearMats().size(), 1u);
    EXPECT_TRUE(Shows(Grid(0))) << "the first piece is back in its slot";
    EXPECT_EQ(Grid(0).instanceId(), first);
    EXPECT_FALSE(Shows(Grid(1)));
}

TEST_F(GearMaterialTest, AddAndRemoveFollowWhetherThePickedPieceIsChosen) {
    EXPECT_FALSE(Interactable(selection->craftButton)) << "nothing chosen";
    selection->RaiseCraftRequest();  // pressed anyway, through a binding
    // The request checks the choice itself and does not rely on the disabled button: it posts a
    // plain message in place of a craft request.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().first, Meta::RequestType::GenericMessage);
    EXPECT_EQ(messages.back().second, Foundation::Utils::LocalizeString("PlsSelectGearMat", "UI_Strings"));

    Grid(0).OnClick();
    EXPECT_TRUE(Interactable(selection->addInstance));
    EXPECT_FALSE(Interactable(selection->removeInstance));
    selection->AddGearInstance();
    // All conditions are now met: one sword chosen, 2 ore owned for 2 needed, and 1000 Rozuvov
    // against a cost of 50.
    EXPECT_TRUE(Interactable(selection->craftButton));

    Requirement().OnClick();  // the chosen piece, picked in its requirement slot
    EXPECT_FALSE(Interactable(selection->addInstance));
    EXPECT_TRUE(Interactable(selection->removeInstance));
    // Acts on the piece picked in the requirement slot and sends it back to its old grid slot, so
    // the label falls from 1/1 to 0/1 and the craft button goes off again.
    selection->RemoveGearInstance();
    EXPECT_TRUE(selection->selectedGearMats().empty());
    EXPECT_EQ(Requirement().requiredText->text(), "0/1");
    EXPECT_TRUE(Shows(Grid(0)));
    EXPECT_FALSE(Interactable(selection->craftButton));
}

TEST_F(GearMaterialTest, ACraftConsumesTheChosenPieceAndEmptiesTheSlots) {
    // Chooses the second sword on purpose: a craft that took the first match would also leave one
    // sword, but the wrong one, and the id check below would catch it.
    Press(Grid(1), &CraftMaterialSelectionUI::AddGearInstance);
    selection->RaiseCraftRequest();
    ASSERT_FALSE(messages.empty());
    // Up to here nothing has been taken; the request only asks for confirmation.
    EXPECT_EQ(messages.back().first, Meta::RequestType::CraftGearRequest);
    selection->CraftGear();  // the request window's confirm button
    Frames(2);

    EXPECT_EQ(crafting->PiecesOf("Sword"), std::vector<std::string>{first}) << "the chosen piece went into the furnace";
    EXPECT_EQ(crafting->PiecesOf("Blade").size(), 1u);
    // 1000 - 50 = 950.
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 950);
    EXPECT_EQ(selection->filledSlots(), 1);
    EXPECT_EQ(Grid(0).instanceId(), first);
    EXPECT_FALSE(Shows(Grid(1)));
    EXPECT_TRUE(selection->selectedGearMats().empty());
    EXPECT_EQ(Requirement().requiredText->text(), "0/1");
    EXPECT_FALSE(Interactable(selection->craftButton)) << "the ore is spent";
}

TEST_F(GearMaterialTest, ARefusedCraftKeepsTheChoiceAndTakesNothing) {
    // 10 is below the cost of 50, while the sword and the ore are both at hand, so money is the
    // only thing missing.
    Economy::RozuvovCurrency::Instance().Rozuvov = 10;
    Press(Grid(0), &CraftMaterialSelectionUI::AddGearInstance);
    EXPECT_FALSE(Interactable(selection->craftButton)) << "the cost is not affordable";
    // Called directly, past the disabled button, to show that the craft itself refuses. Both
    // swords and the balance stay as they were, and the chosen piece stays chosen.
    selection->CraftGear();
    Frames(2);
    EXPECT_EQ(crafting->PiecesOf("Sword").size(), 2u);
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 10);
    EXPECT_EQ(selection->selectedGearMats().at("Sword"), first);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().first, Meta::RequestType::GenericMessage);
}

}  // namespace
}  // namespace Duskreach::Crafting
