/*
 * Drives the refiner window through its public calls while a stepped world supplies the time.
 * SetUp swaps in three item definitions and one recipe, ties the money hooks and events to the
 * fixture, builds the window and gives the player one sword. A test then stocks catalysts, opens
 * the window, chooses a stack, sets the count and refines. Refining takes its payment at once and
 * lets the experience flow in over several frames, so results are checked during the flow as well
 * as after a skip or a close.
 */
#include "items/gear_refiner_ui.h"

#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/crafting_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_catalyst.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/refiner_layout.h"
#include "items/refiner_slot_ui.h"
#include "items/town_payments.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

using Foundation::GameStaticEvents;
using Meta::RequestType;

std::string Ui(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

// Level i lasts until 100 * i experience: the cap (index 79) is reached at 7,900.
class GearRefinerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The definitions live in a static cache shared with other tests, so the old content is
        // kept here and put back in TearDown.
        saved_ = std::exchange(Items::LookupCache, {});
        auto sword = std::make_shared<EquipableGear>();
        sword->ItemID = "Sword";
        sword->itemName = "Sword";
        sword->itemClass = ItemClasses::Weapon;
        for (int i = 0; i < 99; ++i) sword->gearLevels.push_back(100.f * static_cast<float>(i));
        Items::LookupCache["Sword"] = sword;
        auto spark = std::make_shared<GearCatalyst>();
        spark->ItemID = "Spark";
        spark->itemName = "Spark";
        spark->itemClass = ItemClasses::Catalyst;
        spark->MaxStack = 999;
        spark->refineAmount = 300;
        spark->refineCost = 10;
        Items::LookupCache["Spark"] = spark;
        auto ore = std::make_shared<InventoryUnit>();
        ore->ItemID = "Ore";
        ore->MaxStack = 999;
        Items::LookupCache["Ore"] = ore;
        recipe_.resultId = "Sword";
        recipe_.recipeCost = 50;
        recipe_.craftingMaterials = {{"Ore", 3}};
        recipes_ = {std::make_shared<const CraftingRecipeSO>(recipe_)};
        // Returns a reference to the fixture's own list, and the next hook reads the fixture's
        // balance, so TearDown clears both before the fixture is gone.
        CraftingManager::blacksmithRecipes = [this]() -> const auto& { return recipes_; };
        TownPayments::canAfford = [this](int amount) { return amount <= balance; };
        // The balance falls when the spending event is raised, not when affordability is asked, so
        // it shows what was really charged.
        spent_ = GameStaticEvents::OnRozuvovSpent.Subscribe([this](int amount) { balance -= amount; });
        messages_ = GameStaticEvents::OnRequestMessage.Subscribe(
            [this](RequestType type, const std::string& text) { messages.emplace_back(type, text); });
        InstallGearLink();
        crafting = &world.CreateObject("CraftingManager").AddComponent<CraftingManager>();
        Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "Canvas");
        refiner = &BuildGearRefiner(canvas.object(), [] {});
        piece = Own();
        world.Step(0.02f);
    }
    void TearDown() override {
        CraftingManager::blacksmithRecipes = nullptr;
        TownPayments::canAfford = nullptr;
        Items::LookupCache = std::move(saved_);
    }
    std::string Own() {
        auto sword = Items::TryGetGear("Sword")->Clone();
        sword->AssignNewInstanceId();
        EXPECT_TRUE(InventoriesManager::Instance().BagInventory().AddItem(*sword, 1));
        // Registers the piece under its instance id in acquiredGears, where Piece() looks it up;
        // at() throws for an id that is not there.
        OwnGearPiece(*sword);
        return sword->InstanceID;
    }
    Gear::GearInstance& Piece() { return Gear::GearingManager::Instance().acquiredGears.at(piece); }
    void Catalysts(int n) { ASSERT_TRUE(InventoriesManager::Instance().MainInventory().AddItem(*Items::TryGetItem("Spark"), n)); }
    void Open() {
        refiner->object().SetActive(true);
        world.Step(0.02f);
    }
    void Choose(int stack = 0) {
        RefinerSlotUI* slot = refiner->catalystSlots[static_cast<std::size_t>(stack)].get();
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // a chosen catalyst.
        ASSERT_TRUE(slot && slot->catalyst());
        slot->SelectCatalyst();
    }
    void Wait(float seconds) {
        // Runs whole frames of 0.02 s, so a little more time can pass than was asked for:
        // Wait(0.15f) takes 8 steps, 0.16 s.
        for (float t = 0.f; t < seconds; t += 0.02f) world.Step(0.02f);
    }
    bool Said(RequestType type, const std::string& text) const {
        // The messages are not emptied during a test, so a match may come from an earlier call.
        for (const auto& [t, m] : messages)
            if (t == type && m == text) return true;
        return false;
    }

    Engine::World world;
    CraftingManager* crafting = nullptr;
    GearRefinerUI* refiner = nullptr;
    std::string piece;
    int balance = 1000;
    std::vector<std::pair<RequestType, std::string>> messages;
    CraftingRecipeSO recipe_;
    std::vector<std::shared_ptr<const CraftingRecipeSO>> recipes_;
    Engine::Connection spent_, messages_;
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(GearRefinerTest, TheCountAllowsOneCatalystMoreThanTheCapNeeds) {
    Catalysts(10);
    // The experience missing to 7,900 is divided by the 300 a Spark gives, and one is added to the
    // whole part. From 6,900, 1,000 is missing: three give 900 and the fourth passes the cap. With
    // nothing missing the result is still 1. From 0 it would be 26 + 1 = 27, but just 10 are
    // owned.
    const struct {
        float experience;
        int max;
    } cases[] = {{6900.f, 4}, {7800.f, 1}, {7900.f, 1}, {0.f, 10}};
    for (const auto& c : cases) {
        // GainGearExperience adds to what is there, so the piece goes back to zero first. The
        // level is a separate field and is reset with it.
        Piece().gearProgressionExp = 0.f;
        Piece().GearLevel = 0;
        Piece().GainGearExperience(c.experience);
        Open();
        Choose();
        EXPECT_EQ(refiner->MaxCatalystQuantity(*refiner->selectedCatalyst()), c.max) << c.experience;
        refiner->object().SetActive(false);
    }
}

TEST_F(GearRefinerTest, TheCountStaysWithinOneAndTheMaximumAndIgnoresPressesDuringItsPause) {
    Catalysts(10);
    Piece().GainGearExperience(6900.f);
    Open();
    Choose();
    ASSERT_EQ(refiner->catalystQuantity(), 1);
    refiner->ModifyCatalystQuantity(10);
    refiner->ModifyCatalystQuantity(-10);  // still waiting: ignored
    Wait(0.15f);
    // The maximum is 4; had the second press counted, the pause would have ended at 1. Of the 10
    // owned, 4 chosen leave the 6 shown on the stack.
    EXPECT_EQ(refiner->catalystQuantity(), 4);
    EXPECT_EQ(refiner->catalystSlots[0]->quantity(), "6") << "the stack shows what is left of it";
    // From 4 this would give -6, but the count stops at 1.
    refiner->ModifyCatalystQuantity(-10);
    Wait(0.15f);
    EXPECT_EQ(refiner->catalystQuantity(), 1);
}

TEST_F(GearRefinerTest, ASkippedFlowGrantsTheRestAtOnceAndEverythingIsPaidOnce) {
    Catalysts(5);
    Open();
    Choose();
    refiner->ModifyCatalystQuantity(1);
    Wait(0.15f);
    // The request asks for confirmation through a message, and RefineGear does the work. Two
    // Sparks cost 2 * 10 and leave 3 of 5, both settled before the flow is over.
    refiner->RefineGearRequest();
    EXPECT_EQ(messages.back().first, RequestType::RefineGearRequest);
    refiner->RefineGear();
    EXPECT_EQ(balance, 1000 - 20);
    EXPECT_EQ(InventoriesManager::Instance().QuantityInInventory("Spark"), 3);
    EXPECT_TRUE(refiner->processingExp());
    Wait(0.5f);
    EXPECT_GT(Piece().gearProgressionExp, 0.f);
    EXPECT_LT(Piece().gearProgressionExp, 600.f);
    refiner->RefineGearRequest();  // the button now skips
    world.Step(0.02f);
    EXPECT_FALSE(refiner->processingExp());
    EXPECT_FLOAT_EQ(Piece().gearProgressionExp, 600.f);
    // 600 is where level 6 ends, so the piece already stands at 7.
    EXPECT_EQ(Piece().GearLevel, 7);
}

TEST_F(GearRefinerTest, ClosingTheWindowDuringTheFlowStillGrantsItAll) {
    Catalysts(1);
    Open();
    Choose();
    refiner->RefineGear();
    Wait(0.3f);
    // No frame runs between closing and the check, so the deactivation itself has to grant what is
    // left of the 300.
    refiner->object().SetActive(false);
    EXPECT_FLOAT_EQ(Piece().gearProgressionExp, 300.f);
}

TEST_F(GearRefinerTest, ARefusedRefineTakesNothing) {
    Catalysts(3);
    balance = 5;
    Open();
    Choose();
    // One Spark costs 10 and the balance is 5, so the call is refused before money or catalysts
    // are taken or a flow starts.
    refiner->RefineGear();
    EXPECT_TRUE(Said(RequestType::GenericMessage, Ui("NotEnoughRozuvov")));
    EXPECT_EQ(balance, 5);
    EXPECT_EQ(InventoriesManager::Instance().QuantityInInventory("Spark"), 3);
    EXPECT_FALSE(refiner->processingExp());
}

TEST_F(GearRefinerTest, ACappedPieceOpensTheBreakthroughForTwiceItsRecipe) {
    Catalysts(3);
    Open();
    Choose();
    // The piece reaches the cap while its refining window is open.
    Piece().GainGearExperience(7900.f);
    refiner->RefineGearRequest();
    EXPECT_TRUE(Said(RequestType::GenericMessage, Ui("GearLimitReached")));

    // Selecting the piece again, now that it is capped, makes the window show the breakthrough.
    // The recipe's cost of 50 and its 3 Ore are doubled to 100 and 6.
    GameStaticEvents::InvokeGearInstanceSelectedEvent(&Piece(), -1);
    ASSERT_TRUE(refiner->breakthroughShown());
    EXPECT_EQ(refiner->breakthroughCost(), 100);
    EXPECT_EQ(refiner->breakResSlots[0]->text(), "Ore  0/6");

    // 5 Ore are one short of 6. With 2 more there are 7, so 1 is left after the breakthrough, and
    // the balance goes from 1000 to 900.
    InventoriesManager::Instance().MainInventory().AddItem(*Items::TryGetItem("Ore"), 5);
    refiner->BreakLimitRequest();
    EXPECT_TRUE(Said(RequestType::GenericMessage, Ui("NotEnoughResources")));
    InventoriesManager::Instance().MainInventory().AddItem(*Items::TryGetItem("Ore"), 2);
    crafting->UpdateInventoryMaterials();
    refiner->BreakLimitRequest();
    EXPECT_TRUE(Said(RequestType::BreakLevelLimit, Ui("UseResBreakthrough")));
    // The request before this asks for confirmation; this call pays and lifts the limit.
    refiner->BreakLimit();
    EXPECT_TRUE(Piece().isLevelLimitBroken);
    EXPECT_EQ(balance, 900);
    EXPECT_EQ(InventoriesManager::Instance().QuantityInInventory("Ore"), 1);
    // Far more experience than the last entry of gearLevels, 9,800, so the level comes to rest at
    // the broken cap.
    Piece().GainGearExperience(100000.f);
    EXPECT_EQ(Piece().GearLevel, Gear::GearInstance::kBrokenCapLevel);
}

}  // namespace
}  // namespace Duskreach::Items
