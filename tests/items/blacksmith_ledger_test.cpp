/*
 * Checks which recipes the blacksmith's list shows, in what order and under which filter. The
 * fixture swaps the shared item lookup for four pieces of gear and writes a book of five recipes;
 * each test loads that book into the ledger and reads the visible result ids back through Shown. A
 * blueprint can reach the ledger in two ways, by being owned at load or by an event afterwards,
 * and the place of its recipe on the page depends on which it was.
 */
#include "items/blacksmith_ledger.h"

#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/items.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

using Gear::GearSetType;
using Gear::Rarity;

class BlacksmithLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup is static, so its contents are set aside for TearDown to put back, and the
        // test starts with an empty one.
        saved_ = std::exchange(Items::LookupCache, {});
        Gear("Axe", 0);
        Gear("WolfBlade", static_cast<int>(GearSetType::BloodEnd));
        Gear("MoonBlade", static_cast<int>(GearSetType::MoonVeil));
        Gear("MoonVest", static_cast<int>(GearSetType::MoonVeil));
        // The book is deliberately not in the order the page shows. Ingot has no gear in the
        // lookup, which makes it the recipe whose result belongs to no set.
        book = {Recipe("MoonBlade", RecipeCategory::Weapon, Rarity::Epic), Recipe("Axe", RecipeCategory::Weapon, Rarity::Uncommon),
                Recipe("WolfBlade", RecipeCategory::Weapon, Rarity::Uncommon, "WolfPrint"),
                Recipe("MoonVest", RecipeCategory::Armor, Rarity::Rare), Recipe("Ingot", RecipeCategory::Weapon, Rarity::Common)};
        // A WolfPrint left in the shared inventory would list WolfBlade already at the first load.
        InventoriesManager::Instance().blueprints.clear();
        // The dropdown picks by position in this list: option 1 is MoonVeil.
        ledger.gearSetTypes = {GearSetType::None, GearSetType::MoonVeil, GearSetType::BloodEnd};
    }
    void TearDown() override { Items::LookupCache = std::move(saved_); }
    void Gear(const char* id, int set) {
        auto gear = std::make_shared<EquipableGear>();
        gear->ItemID = id;
        gear->gearSet = set;
        Items::LookupCache[id] = gear;
    }
    static std::shared_ptr<const CraftingRecipeSO> Recipe(const char* result, RecipeCategory category, Rarity rarity,
                                                          const char* blueprint = nullptr) {
        auto r = std::make_shared<CraftingRecipeSO>();
        r->resultId = result;
        r->recipeCategory = category;
        r->recipeRarity = rarity;
        r->requiresBlueprint = blueprint != nullptr;
        // A string cannot be built from a null pointer, so no blueprint becomes an empty id.
        r->blueprintId = blueprint ? blueprint : "";
        return r;
    }
    // Hidden entries stay on the page and are skipped here, so the result keeps the page's order.
    std::vector<std::string> Shown(RecipeCategory category = RecipeCategory::Weapon) const {
        std::vector<std::string> ids;
        for (const auto* e : ledger.Page(category))
            if (e->active) ids.push_back(e->recipe->resultId);
        return ids;
    }

    Engine::World world;
    BlacksmithLedger ledger;
    std::vector<std::shared_ptr<const CraftingRecipeSO>> book;
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(BlacksmithLedgerTest, ABlueprintRecipeIsListedOnlyOnceItsBlueprintIsOwned) {
    ledger.LoadRecipes(book);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Axe", "MoonBlade", "Ingot"})) << "by set, a result that is no gear last";
    Foundation::GameStaticEvents::InvokeBlueprintAcquiredEvent("WolfPrint");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Axe", "MoonBlade", "Ingot", "WolfBlade"})) << "appended at the page's end";
    Foundation::GameStaticEvents::InvokeBlueprintAcquiredEvent("WolfPrint");
    Foundation::GameStaticEvents::InvokeBlueprintAcquiredEvent("NoSuchPrint");
    // Four recipes came from the load and one from the first event; the repeated blueprint and the
    // unknown one added nothing.
    EXPECT_EQ(ledger.entries().size(), 5u);

    InventoriesManager::Instance().AddBlueprint("WolfPrint");
    // Loading again replaces the entries: the page has four recipes, not the old ones and the new
    // ones together.
    ledger.LoadRecipes(book);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Axe", "WolfBlade", "MoonBlade", "Ingot"})) << "owned at load: in its place";
}

TEST_F(BlacksmithLedgerTest, TheFilterAppliedLastDecidesAndClearingShowsEverything) {
    ledger.LoadRecipes(book);
    ledger.FilterByRarity(Rarity::Epic);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MoonBlade"}));
    ledger.OnGearSetDropdownValueChanged(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MoonBlade"})) << "the ingot, no gear, stays hidden by the rarity";
    // MoonVest is Rare, so its showing proves that the earlier Epic filter no longer decides for
    // gear.
    EXPECT_EQ(Shown(RecipeCategory::Armor), (std::vector<std::string>{"MoonVest"}));
    // MoonBlade is on the page, but it is Epic and does not count.
    EXPECT_EQ(ledger.GetAnyRecipe(), nullptr) << "no Uncommon weapon is shown";
    ledger.ClearFilters();
    EXPECT_EQ(ledger.setOption(), 0);
    EXPECT_EQ(ledger.rarityOption(), Rarity::None);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Axe", "MoonBlade", "Ingot"}));
    ASSERT_NE(ledger.GetAnyRecipe(), nullptr);
    EXPECT_EQ(ledger.GetAnyRecipe()->resultId, "Axe");
}

}  // namespace
}  // namespace Duskreach::Items
