/*
 * Runs the crafter screen in a stepped world and checks what the player sees, pays and receives. A
 * test stocks the inventory, selects a recipe through a static event, changes the material set or
 * quantity on the details panel, then asks for the craft or confirms it. Asking only posts a
 * message; confirming takes the materials and the Rozuvov. The ledger lists the recipes and
 * filters them by rarity and category. Counts and fades move over several frames, so steps must
 * pass between an action and its check.
 */
#include "crafting/craft_details.h"

#include "crafting/crafter_ledger_ui.h"
#include "crafting/crafter_screen_layout.h"
#include "engine/core/world.h"
#include "engine/save/preferences.h"
#include "engine/save/user_folder.h"
#include "foundation/ads/ads_manager.h"
#include "foundation/ads/local_rewarded_video.h"
#include "foundation/shared/game_static_events.h"
#include "items/crafting_manager.h"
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
using Items::CraftingMaterial;
using Items::CraftingRecipeSO;

// The id doubles as the display name, which lets the tests compare labels and messages with plain
// ids such as Alloy. The stack limit of 999 is far above the amounts used here.
std::shared_ptr<Items::InventoryUnit> Definition(std::string id, Gear::Rarity rarity = Gear::Rarity::Common) {
    auto item = std::make_shared<Items::InventoryUnit>();
    item->ItemID = id;
    item->itemName = id;
    item->itemRarity = rarity;
    item->MaxStack = 999;
    return item;
}

CraftingRecipeSO Recipe(std::string result, std::vector<CraftingMaterial> materials, int cost = 10,
                        Gear::Rarity rarity = Gear::Rarity::Common) {
    CraftingRecipeSO r;
    r.name = result;
    // Moves the string, so it must follow the copy into name; with the two lines swapped, name
    // would be copied from a moved-from string.
    r.resultId = std::move(result);
    r.recipeCost = cost;
    r.recipeRarity = rarity;
    r.recipeCategory = Items::RecipeCategory::Alloy;
    r.craftingMaterials = std::move(materials);
    return r;
}

// The crafter's real screen, with a few items of its own and a wallet.
class CraftScreenTest : public ::testing::Test {
protected:
    // The statics are set before the world's objects are built, and the message handler is in
    // place before the screen opens. The closing 20 frames, 0.4 s, let the screen settle before a
    // test touches it.
    CraftScreenTest() {
        Engine::UserFolder::Set(folder.path());
        Engine::Preferences::Reset();
        // Sets the shared item lookup aside and starts from an empty one, so it holds just the
        // three items added below.
        saved_ = std::exchange(Items::Items::LookupCache, {});
        for (const char* id : {"Ore", "Wood", "Alloy"}) Items::Items::LookupCache[id] = Definition(id);
        // Payment for a craft reaches the wallet through this hook, which is why the tests can
        // read the cost off the balance.
        Items::CraftingManager::removeRozuvov = [](int amount) { return Economy::RozuvovCurrency::Instance().RemoveRozuvov(amount); };
        crafting = &world.CreateObject("CraftingManager").AddComponent<Items::CraftingManager>();
        screen = &BuildCrafterScreen(world.CreateObject("Town"));
        details = FindCraftDetails(*screen);
        auto requests = GameStaticEvents::OnRequestMessage.Subscribe(
            [this](Meta::RequestType type, const std::string& text) { messages.push_back({type, text}); });
        listening_ += std::move(requests);
        world.Step(0.02f);
        screen->Show();
        screen->OpenCraftWorkbench();
        Frames(20);
    }
    // This body runs while the members still exist, so saved_ can be moved back and the user
    // folder is released before its temp folder goes. A static left changed here would carry over
    // into the next test.
    ~CraftScreenTest() override {
        Items::CraftingManager::removeRozuvov = nullptr;
        Items::Items::LookupCache = std::move(saved_);
        Engine::Preferences::Reset();
        Engine::UserFolder::Set({});
    }
    // The crafting manager is refreshed after the inventory changes, so that material counts and
    // limits take in the new items.
    void Own(const char* id, int quantity) {
        Items::InventoriesManager::Instance().MainInventory().AddItem(*Items::Items::TryGetItem(id), quantity);
        crafting->UpdateInventoryMaterials();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // The event carries the recipe's address and not a copy, so a test must keep the recipe alive
    // while it is on screen. The 15 frames, 0.3 s, leave time for the details to fade in.
    void Select(const CraftingRecipeSO& recipe) {
        GameStaticEvents::InvokeRecipeSelectedEvent(&recipe);
        Frames(15);
    }

    Testing::TempFolder folder;
    Engine::World world;
    Items::CraftingManager* crafting = nullptr;
    CrafterLedgerUI* screen = nullptr;
    CraftDetails* details = nullptr;
    std::vector<std::pair<Meta::RequestType, std::string>> messages;
    Engine::Connections listening_;
    std::unordered_map<std::string, Items::Items::Definition> saved_;
};

TEST_F(CraftScreenTest, TheArrowsStepThroughTheSetsWithoutWrapping) {
    CraftingRecipeSO recipe = Recipe("Alloy", {{"Ore", 3}});
    // Set 0 is the recipe's own, at a cost of 10; the alternatives follow as set 1 at 20 and set 2
    // at 30. A step down from 0 stays at 0, and three steps up stop at 2.
    recipe.alternativeRecipes = {{.cost = 20, .craftingMaterials = {{"Wood", 2}}}, {.cost = 30, .craftingMaterials = {{"Ore", 1}, {"Wood", 1}}}};
    Select(recipe);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->hasFaded());
    EXPECT_TRUE(details->alternativesConfig->activeSelf());
    details->ModifyAlternative(-1);
    EXPECT_EQ(details->alternativeNr->text(), "0");
    EXPECT_EQ(details->craftCostPerCraft(), 10);
    for (int i = 0; i < 3; ++i) details->ModifyAlternative(1);
    EXPECT_EQ(details->alternativeNr->text(), "2");
    EXPECT_EQ(details->craftCostPerCraft(), 30);
    EXPECT_EQ(details->craftMats().size(), 2u);
    // Set 2 needs two materials, so slots 0 and 1 are in use and slot 2 is hidden.
    EXPECT_TRUE(details->craftMaterials[1]->object().activeSelf());
    EXPECT_FALSE(details->craftMaterials[2]->object().activeSelf());

    const CraftingRecipeSO plain = Recipe("Alloy", {{"Ore", 3}});
    Select(plain);
    EXPECT_FALSE(details->alternativesConfig->activeSelf()) << "no alternatives, no selector";
}

TEST_F(CraftScreenTest, TheQuantityCountsWithinWhatTheMaterialsAllow) {
    const CraftingRecipeSO recipe = Recipe("Alloy", {{"Ore", 1}});
    Select(recipe);
    // A selected recipe starts at one craft. One more asks for 2, but with no ore the target drops
    // to 0. The step down that follows would give -1 and is raised to 1 instead.
    details->ModifyCraftQuantity(1);
    Frames(10);
    EXPECT_EQ(details->quantityToCraft(), 0) << "with no material the target is capped at 0";
    details->ModifyCraftQuantity(-1);
    Frames(10);
    EXPECT_EQ(details->quantityToCraft(), 1);

    Own("Ore", 6);
    // 1 + 10 = 11 is cut to 6, since six ore at one each allow six crafts. The count moves to its
    // target over frames, so it is still on the way after 3 frames and has arrived after 13.
    details->ModifyCraftQuantity(10);
    Frames(3);
    const int midway = details->quantityToCraft();
    EXPECT_GT(midway, 1);
    EXPECT_LT(midway, 6) << "a long step counts up visibly";
    Frames(10);
    EXPECT_EQ(details->quantityToCraft(), 6);
    // Six ore are owned and 6 crafts x 1 ore are needed.
    EXPECT_EQ(details->craftMaterials[0]->quantityRequiredText->text(), "6/6");
}

TEST_F(CraftScreenTest, TheCostTurnsRedWithTheBalanceWhileTheButtonFollowsTheMaterials) {
    Economy::RozuvovCurrency::Instance().Rozuvov = 25;
    Own("Ore", 3);
    const CraftingRecipeSO recipe = Recipe("Alloy", {{"Ore", 1}}, 10);
    Select(recipe);
    EXPECT_EQ(details->craftCost->text(), "10");
    EXPECT_EQ(details->craftCost->color(), details->defaultColor);
    EXPECT_FALSE(details->overlay->activeSelf());
    for (int i = 0; i < 2; ++i) {
        // The frames after each press let the count reach its target before the next press.
        details->ModifyCraftQuantity(1);
        Frames(10);
    }
    // Three crafts at 10 each cost 30, more than the balance of 25, so the colour changes. Three
    // ore still cover three crafts, so the overlay stays off.
    EXPECT_EQ(details->craftCost->text(), "30");
    EXPECT_EQ(details->craftCost->color(), details->insufficientRozuvovlColor);
    EXPECT_FALSE(details->overlay->activeSelf()) << "Rozuvov takes no part in the button";
}

TEST_F(CraftScreenTest, SparklesShowAboveEpic) {
    for (auto [rarity, shown] : {std::pair{Gear::Rarity::Epic, false}, {Gear::Rarity::Mythic, true}, {Gear::Rarity::Legendary, true},
                                 {Gear::Rarity::Supreme, true}}) {
        const CraftingRecipeSO recipe = Recipe("Alloy", {{"Ore", 1}}, 10, rarity);
        Select(recipe);
        EXPECT_EQ(details->sparkles->activeSelf(), shown) << static_cast<int>(rarity);
    }
}

TEST_F(CraftScreenTest, ARequestNamesTheRecipeQuantityThenTheCraftsAndAConfirmedCraftPaysAndTakes) {
    Economy::RozuvovCurrency::Instance().Rozuvov = 100;
    Own("Ore", 4);
    CraftingRecipeSO recipe = Recipe("Alloy", {{"Ore", 2}}, 10);
    recipe.quantity = 3;
    Select(recipe);
    EXPECT_EQ(details->craftResultName->text(), "Alloy x3");
    details->ModifyCraftQuantity(1);
    Frames(10);
    int crafted = 0;
    // The counter is declared before the connection, so it outlives the handler that writes to it
    // by reference.
    auto c = GameStaticEvents::OnCraftSuccess.Subscribe([&](const CraftingRecipeSO*, int quantity) { crafted += quantity; });
    details->RaiseCraftRequest();
    ASSERT_FALSE(messages.empty());
    // The 3 is what one craft yields and x2 is the number of crafts, so this asks for six Alloy in
    // all.
    EXPECT_EQ(messages.back(), (std::pair{Meta::RequestType::CraftRequest, std::string("Craft\n<color=#F1BD43>3 Alloy x2?</color>")}));

    // Two crafts take 2 x 2 = 4 ore and 2 x 10 = 20 Rozuvov, bringing 100 down to 80, and yield 2
    // x 3 = 6 Alloy. The success event reports the 2 crafts, not the 6 items.
    details->CraftItem();
    EXPECT_EQ(crafted, 2);
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 80);
    EXPECT_EQ(crafting->CountOf("Ore"), 0);
    EXPECT_EQ(crafting->CountOf("Alloy"), 6);
    EXPECT_EQ(messages.back().first, Meta::RequestType::GenericMessage);
    EXPECT_EQ(messages.back().second, "<color=#F1BD43>3 Alloy x2</color>\nCrafted");

    // Nothing left: asking is refused, a confirmed craft fails and takes nothing.
    const std::size_t before = messages.size();
    details->RaiseCraftRequest();
    EXPECT_EQ(messages.size(), before);
    details->CraftItem();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(messages.back().second.rfind("Cannot craft", 0), 0u) << messages.back().second;
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 80);
}

TEST_F(CraftScreenTest, AFreeCraftHappensOnlyAfterTheVideo) {
    Engine::Preferences::SetInt(Foundation::AdsManager::HAS_SET_CONSENT_KEY, 1);
    Foundation::AdsManager& ads = Foundation::AdsManager::Instance();
    Frames(3);
    // With an empty wallet the cost of 50 cannot be paid, so the Alloy can come only from the free
    // offer.
    Economy::RozuvovCurrency::Instance().Rozuvov = 0;
    Own("Ore", 2);
    const CraftingRecipeSO recipe = Recipe("Alloy", {{"Ore", 2}}, 50);
    Select(recipe);
    details->CraftItemWithNoFees();
    EXPECT_EQ(crafting->CountOf("Alloy"), 0) << "not before the video ends";
    // Stops as soon as the Alloy appears and after 250 frames, 5 s, at the latest, so a video that
    // does not end fails the next check and does not hang the test.
    for (int i = 0; i < 250 && crafting->CountOf("Alloy") == 0; ++i) world.Step(0.02f);
    EXPECT_EQ(crafting->CountOf("Alloy"), 1);
    EXPECT_EQ(crafting->CountOf("Ore"), 0);
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 0);

    // Closed early: nothing crafted, the failure shown in the ads message box.
    Own("Ore", 2);
    details->CraftItemWithNoFees();
    Frames(2);
    // Closing early belongs to the local service, so the general pointer is cast down; any other
    // service gives null and ends the test here.
    auto* local = dynamic_cast<Foundation::LocalRewardedVideo*>(ads.service);
    ASSERT_NE(local, nullptr);
    local->CloseEarly();
    EXPECT_TRUE(ads.messageShown());
    EXPECT_EQ(ads.messageText->text(), "The free offer could not be played. Please try again later.");
    EXPECT_EQ(crafting->CountOf("Alloy"), 1);
    EXPECT_EQ(crafting->CountOf("Ore"), 2);
}

TEST_F(CraftScreenTest, TheLedgerFiltersEntriesByRarityAndPagesByCategory) {
    // An entry keeps the address of its recipe, as the pointer check below shows. The vector is
    // therefore filled before any entry is created and must not grow afterwards, or the addresses
    // would dangle.
    std::vector<CraftingRecipeSO> recipes = {Recipe("Alloy", {{"Ore", 1}}, 10, Gear::Rarity::Common),
                                             Recipe("Ore", {{"Wood", 1}}, 10, Gear::Rarity::Rare),
                                             Recipe("Wood", {{"Ore", 1}}, 10, Gear::Rarity::Uncommon)};
    recipes[1].recipeCategory = Items::RecipeCategory::GemStone;
    for (const CraftingRecipeSO& r : recipes) screen->CreateRecipeHolder(r);
    // The screen may already list other recipes, so the checks look only at the last three
    // entries, in the order they were added.
    const std::size_t base = screen->recipeHolders().size() - 3;
    // Reads the entries afresh at each call, so the same helper serves after every filter change.
    auto shown = [&] {
        std::vector<bool> on;
        for (std::size_t i = base; i < screen->recipeHolders().size(); ++i) on.push_back(screen->recipeHolders()[i]->object().activeSelf());
        return on;
    };
    screen->rarityDropdown->SetValue(static_cast<int>(Gear::Rarity::Rare));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(screen->GetAnyRecipe()->Recipe, &recipes[1]);
    // This value lifts the rarity filter, and ClearFilters sets the dropdown back to it.
    screen->rarityDropdown->SetValue(7);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));

    // A page hidden by its tab stays hidden whatever the rarity.
    screen->FilterByCategory(static_cast<int>(Items::RecipeCategory::GemStone));
    for (const CraftingLedger& page : screen->craftingLedgers)
        EXPECT_EQ(page.parent->activeSelf(), page.category == Items::RecipeCategory::GemStone);
    // Category 0 matches no single page but brings all of them back.
    screen->FilterByCategory(0);
    for (const CraftingLedger& page : screen->craftingLedgers) EXPECT_TRUE(page.parent->activeSelf());

    // Any craft refreshes every entry's shade.
    Own("Ore", 1);
    // Only the event is raised, with no craft behind it, so the one ore is still owned. The first
    // entry needs 1 ore and is clear; the second needs 1 wood and is shaded.
    GameStaticEvents::InvokeCraftSuccessEvent(&recipes[1], 1);
    EXPECT_FALSE(screen->recipeHolders()[base]->overlayShown());
    EXPECT_TRUE(screen->recipeHolders()[base + 1]->overlayShown()) << "no wood owned";

    screen->FilterRecipesByRarity(Gear::Rarity::Common);
    EXPECT_EQ(screen->GetAnyRecipe(), nullptr) << "only Uncommon and up, and only shown entries";
    screen->ClearFilters();
    EXPECT_EQ(screen->rarityDropdown->value(), 7);
}

TEST_F(CraftScreenTest, ClosingAnnouncesItselfOnlyAfterTheFade) {
    std::vector<UI::HudCategory> hidden;
    auto c = GameStaticEvents::OnHideHUD.Subscribe([&](UI::HudCategory category) { hidden.push_back(category); });
    screen->Hide();
    // Five frames, 0.1 s, fall within the fade. Ten more make 0.3 s, by which time the event has
    // come exactly once and the canvas is switched off.
    Frames(5);
    EXPECT_TRUE(hidden.empty());
    Frames(10);
    EXPECT_EQ(hidden, (std::vector<UI::HudCategory>{UI::HudCategory::Crafter}));
    EXPECT_FALSE(screen->canvasGroup->object().activeSelf());
}

}  // namespace
}  // namespace Duskreach::Crafting
