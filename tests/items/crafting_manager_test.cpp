/*
 * Follows a craft from recipe to inventory: what it costs, which materials it takes, how the
 * results arrive and what makes it refuse. The fixture replaces the item lookup and the payment
 * hook, so money is a plain counter the tests can read. Own and OwnGear put things into the
 * inventories and then have the manager refresh its materials, after which a test crafts and
 * compares balance, counts and pieces. The last test stands apart and covers the saved wish list.
 */
#include "items/crafting_manager.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "gear/gearing_manager.h"
#include "items/gear_link.h"
#include "items/crafting_recipes_holder.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/soul_binder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Items {
namespace {

// The defaults describe a stackable material. Gear and soul binders pass a stack of 1 and their
// own class as T, so that the lookup holds the right kind of object.
template <class T = InventoryUnit>
std::shared_ptr<T> Definition(std::string id, ItemClasses cls = ItemClasses::Neutral, int maxStack = 999) {
    auto item = std::make_shared<T>();
    item->ItemID = id;
    item->itemName = id;
    item->itemClass = cls;
    item->MaxStack = maxStack;
    item->canBeCarriedInBag = true;
    return item;
}

class CraftingTest : public ::testing::Test {
public:
    void SetUp() override {
        // The static lookup is emptied for the test and its old contents kept for TearDown.
        saved_ = std::exchange(Items::LookupCache, {});
        for (const char* id : {"Ore", "Wood", "Potion"}) Items::LookupCache[id] = Definition(id);
        Items::LookupCache["Binder"] = Definition<SoulBinder>("Binder", ItemClasses::SoulBinder, 1);
        Items::LookupCache["Sword"] = Definition<EquipableGear>("Sword", ItemClasses::Weapon, 1);
        Items::LookupCache["Blade"] = Definition<EquipableGear>("Blade", ItemClasses::Weapon, 1);
        // An amount above the balance is refused without changing it; an amount equal to it is
        // accepted and leaves 0.
        CraftingManager::removeRozuvov = [this](int amount) {
            if (amount > balance) return false;
            balance -= amount;
            return true;
        };
        manager = &world.CreateObject("CraftingManager").AddComponent<CraftingManager>();
        world.Step(0.02f);
    }
    void TearDown() override {
        // The hook is static and captures this fixture, so it must not outlive it.
        CraftingManager::removeRozuvov = nullptr;
        Items::LookupCache = std::move(saved_);
    }
    InventoriesManager& inventories() { return InventoriesManager::Instance(); }
    // Adds to the warehouse unless inBag is set. The assertion leaves only this helper: a failed
    // add is reported, but the calling test goes on. The refresh must come after the add for the
    // manager to see the new quantity.
    void Own(const char* id, int quantity, bool inBag = false) {
        Inventory& to = inBag ? inventories().BagInventory() : inventories().MainInventory();
        ASSERT_TRUE(to.AddItem(*Items::TryGetItem(id), quantity));
        manager->UpdateInventoryMaterials();
    }
    // Works on a clone, so the shared definition never receives an instance id, and the new id
    // lets two swords be told apart. The piece is entered both in the gear inventory and as owned
    // gear before the refresh. The returned id is what CraftGear takes as a chosen piece.
    std::string OwnGear(const char* id) {
        auto piece = Items::TryGetGear(id)->Clone();
        piece->AssignNewInstanceId();
        inventories().GearInventory().AddItem(*piece, 1);
        OwnGearPiece(*piece);
        manager->UpdateGearMaterials();
        return piece->InstanceID;
    }
    static CraftingRecipeSO Recipe(std::string result, int quantity, int cost, std::vector<CraftingMaterial> materials) {
        CraftingRecipeSO r;
        // The name is built first, because the next line moves result away.
        r.name = "Recipe" + result;
        r.resultId = std::move(result);
        r.quantity = quantity;
        r.recipeCost = cost;
        r.craftingMaterials = std::move(materials);
        return r;
    }

    Engine::World world;
    CraftingManager* manager = nullptr;
    int balance = 1000;
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(CraftingTest, ThreeCraftsOfARecipeOfTwoPayThreeTimesAndTakeMaterialsFromStorageFirst) {
    Own("Ore", 5);
    Own("Ore", 10, true);
    Own("Wood", 3);
    const CraftingRecipeSO recipe = Recipe("Potion", 2, 40, {{"Ore", 4}, {"Wood", 1}});
    EXPECT_EQ(manager->CountOf("Ore"), 15) << "the warehouse and the bag count together";
    // Three crafts need 12 ore: the 5 in storage go first, then 7 of the bag's 10, leaving 3. The
    // cost is paid per craft, 3 times 40, and not per potion, though 6 potions arrive. The -1
    // stands for the recipe's own materials instead of an alternative set.
    ASSERT_TRUE(manager->CraftItem(recipe, 3, -1));
    EXPECT_EQ(balance, 1000 - 120);
    EXPECT_EQ(inventories().QuantityInInventory("Potion"), 6);
    EXPECT_EQ(inventories().MainInventory().QuantityOf("Ore"), 0);
    EXPECT_EQ(inventories().BagInventory().QuantityOf("Ore"), 3);
    EXPECT_EQ(manager->CountOf("Wood"), 0);
}

TEST_F(CraftingTest, ARefusedCraftPaysNothingAndTakesNothing) {
    Own("Ore", 8);
    const CraftingRecipeSO recipe = Recipe("Potion", 1, 300, {{"Ore", 4}});
    struct Case {
        const char* why;
        std::function<void(CraftingTest&)> arrange;
        int quantity;
        int alternative;
    };
    // The cases share one fixture, and only the balance is reset between them. The case that fills
    // the inventories therefore has to stay last. The first one asks for 12 ore where 8 are owned;
    // the second for 300 with a balance of 100.
    const Case cases[] = {
        {"short of materials", [](CraftingTest&) {}, 3, -1},
        {"short of Rozuvov", [](CraftingTest& t) { t.balance = 100; }, 1, -1},
        {"a craft of nothing", [](CraftingTest&) {}, 0, -1},
        {"no such alternative", [](CraftingTest&) {}, 1, 2},
        {"no room for the result", [](CraftingTest& t) {
             // Each filler has its own id and a stack of 1, so no two of them share a slot.
             for (Inventory* inv : {&t.inventories().BagInventory(), &t.inventories().FallbackInventory()})
                 for (int i = 0; i < inv->slotCount(); ++i) inv->AddItem(*Definition("Filler" + std::to_string(i), ItemClasses::Neutral, 1), 1);
             // Starts after the filled slots to leave the ore where it is. The craft would take
             // only 4 of the 8, so the ore's slot would not come free for the potion.
             Inventory& main = t.inventories().MainInventory();
             for (int i = main.FilledSlots(); i < main.slotCount(); ++i) main.AddItem(*Definition("Stone" + std::to_string(i), ItemClasses::Neutral, 1), 1);
         }, 1, -1},
    };
    for (const Case& c : cases) {
        balance = 1000;
        c.arrange(*this);
        // Read after arrange, since one case lowers the balance itself.
        const int before = balance;
        EXPECT_FALSE(manager->CraftItem(recipe, c.quantity, c.alternative)) << c.why;
        EXPECT_EQ(balance, before) << c.why;
        EXPECT_EQ(inventories().QuantityInWarehouse("Ore"), 8) << c.why;
        EXPECT_EQ(inventories().QuantityInInventory("Potion"), 0) << c.why;
    }
}

TEST_F(CraftingTest, AnAlternativeSetHasItsOwnCostAndMaterials) {
    Own("Wood", 6);
    CraftingRecipeSO recipe = Recipe("Potion", 1, 10, {{"Ore", 4}});
    recipe.alternativeRecipes.push_back({.cost = 25, .craftingMaterials = {{"Wood", 3}}});
    // There is no ore at all: the 6 wood pay for two crafts of the alternative set, and that is
    // enough for a yes.
    EXPECT_TRUE(manager->CanCraft(recipe, 2));
    // Asking for the recipe's own set does not fall back on the alternative.
    EXPECT_FALSE(manager->CraftItem(recipe, 1, -1));
    // Index 0 is the first alternative: twice 25 is paid and twice 3 wood taken.
    ASSERT_TRUE(manager->CraftItem(recipe, 2, 0));
    EXPECT_EQ(balance, 950);
    EXPECT_EQ(manager->CountOf("Wood"), 0);
}

TEST_F(CraftingTest, SoulBindersAndGearArriveOneByOneEachWithItsOwnInstance) {
    Own("Ore", 20);
    ASSERT_TRUE(manager->CraftItem(Recipe("Binder", 1, 0, {{"Ore", 1}}), 3, -1));
    std::set<std::string> binders;
    for (const auto& [id, affix] : inventories().soulBinders) {
        binders.insert(id);
        EXPECT_FALSE(affix.has_value()) << "a new binder holds no affix";
    }
    EXPECT_EQ(binders.size(), 3u);
    // Two crafts of a recipe of two make four separate pieces.
    ASSERT_TRUE(manager->CraftItem(Recipe("Sword", 2, 0, {{"Ore", 1}}), 2, -1));
    EXPECT_EQ(manager->PiecesOf("Sword").size(), 4u);
    // A set drops repeated ids, so a size of 4 means four different instances. The begin and end
    // come from separate calls, which works only while PiecesOf returns a reference to one
    // container.
    EXPECT_EQ(std::set<std::string>(manager->PiecesOf("Sword").begin(), manager->PiecesOf("Sword").end()).size(), 4u);
}

TEST_F(CraftingTest, AGearCraftConsumesOneDistinctChosenPiecePerGearRow) {
    Own("Ore", 10);
    const std::string first = OwnGear("Sword");
    const std::string second = OwnGear("Sword");
    // Two rows of one sword each, not one row of two, so each row needs a piece of its own.
    const CraftingRecipeSO twice = Recipe("Blade", 1, 50, {{"Sword", 1}, {"Sword", 1}, {"Ore", 2}});
    EXPECT_TRUE(manager->CheckRecipeMaterial({"Sword", 1}, 7)) << "one owned piece passes for any quantity";
    EXPECT_FALSE(manager->CraftGear(twice, {first})) << "one piece cannot stand for two";
    EXPECT_EQ(balance, 1000);
    // Both chosen swords go, along with 2 of the 10 ore.
    ASSERT_TRUE(manager->CraftGear(twice, {first, second}));
    EXPECT_EQ(balance, 950);
    EXPECT_TRUE(manager->PiecesOf("Sword").empty());
    EXPECT_EQ(manager->PiecesOf("Blade").size(), 1u);
    // A consumed piece has to leave the gearing manager's record too, not just the crafting lists.
    EXPECT_FALSE(Gear::GearingManager::Instance().acquiredGears.contains(first));
    EXPECT_EQ(manager->CountOf("Ore"), 8);
}

TEST_F(CraftingTest, CountsGiveTheCraftsTheMaterialsAllow) {
    Own("Ore", 10);
    Own("Wood", 12);
    // 10 ore allow 3 crafts and 12 wood allow 2; the scarcest material decides.
    EXPECT_EQ(manager->GetMaxCraftableQuantity({{"Ore", 3}, {"Wood", 5}}), 2);
    EXPECT_EQ(manager->GetMaxCraftableQuantity({{"Ore", 3}, {"Gold", 1}}), 0);
    // With no materials there is nothing to set a limit.
    EXPECT_EQ(manager->GetMaxCraftableQuantity({}), std::numeric_limits<int>::max());
    // The type is spelled out because CanCraft also takes a recipe.
    EXPECT_TRUE(manager->CanCraft(std::vector<CraftingMaterial>{}, 5));
}

TEST(CraftingRecipesHolderTest, TheWishListRecordRoundTripsAndANullOrBrokenOneLeavesItEmpty) {
    Engine::World world;
    CraftingRecipesHolder& holder = CraftingRecipesHolder::Instance();
    world.Step(0.02f);
    world.Step(0.02f);
    // Loading has to be over before the test adds to the wish list and calls OnLoad itself.
    ASSERT_TRUE(holder.loaded());
    CraftingRecipeSO recipe;
    recipe.resultId = "Potion";
    holder.AddRecipeToWishlist(recipe, {{"Ore", 2}, {"Wood", 1}});
    const std::string saved = holder.OnSave();
    // The record keeps only the material ids; the quantities 2 and 1 are not in it.
    EXPECT_EQ(saved, R"({"Potion":["Ore","Wood"]})");
    // Ore was on the list until now, so this shows that a null record clears it and does not leave
    // the old content.
    holder.OnLoad("null");
    EXPECT_FALSE(holder.IsMaterialWishlisted("Ore"));
    holder.OnLoad(saved);
    EXPECT_TRUE(holder.IsRecipeWishlisted(recipe));
    EXPECT_TRUE(holder.IsMaterialWishlisted("Wood"));
    Testing::LogCapture log;
    // A number where a list belongs. The load before it had filled the list, so the check after it
    // proves that a failed load also empties it.
    holder.OnLoad("{\"Potion\": 4}");
    EXPECT_FALSE(holder.IsRecipeWishlisted(recipe));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize wishlist recipes: "));
}

}  // namespace
}  // namespace Duskreach::Items
