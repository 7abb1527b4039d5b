/*
 * Keeps two tallies of the player's holdings, item counts and gear instance ids, and turns recipes
 * into new items against them. Crafting runs in three steps: a Plan method does the checks and
 * fills a Plan without touching any inventory, Pay takes the fee unless a NoFees entry point skips
 * it, and a Process method moves the items and recounts. The tallies are snapshots, refreshed a
 * few frames after start, on the inventory-changed event and after each completed craft, so checks
 * are only as fresh as the last recount.
 */
#include "items/crafting_manager.h"

#include "items/gear_link.h"

#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/soul_binder.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Duskreach::Items {

using Foundation::GameStaticEvents;

// Everything a craft will do, worked out before anything is paid or moved.
struct CraftingManager::Plan {
    // Points into the recipe handed to the planner, so the recipe must outlive the plan.
    const std::vector<CraftingMaterial>* set = nullptr;
    int quantity = 1;
    // The fee for one craft; CraftItem multiplies it by the quantity.
    int cost = 0;
    std::shared_ptr<const InventoryUnit> result;
    std::vector<std::string> piecesToRemove;  // gear materials, by instance
};

namespace {
// Until this first count runs, both tallies stay empty unless something else triggers a recount,
// and material checks fail for want of stock.
Engine::Routine RecountAfterFrames(CraftingManager* manager) {
    co_await Engine::WaitFrames(3);
    manager->UpdateInventoryMaterials();
    manager->UpdateGearMaterials();
}

bool IsGearId(const std::string& id) { return Items::TryGetGear(id) != nullptr; }

// The arguments are widened before multiplying, so two ints cannot overflow: 50000 * 50000 gives
// 2500000000, which callers can then compare with the int limit.
long long Total(long long a, long long b) { return a * b; }
}  // namespace

void CraftingManager::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == Foundation::Settings::inventoryContentChanged) Recount();
    }));
}

void CraftingManager::OnStart() { Engine::Routines::Start(*this, RecountAfterFrames(this)); }

void CraftingManager::Recount() {
    UpdateInventoryMaterials();
    UpdateGearMaterials();
}

// Rebuilds the tally from nothing, adding up stacks of one id across slots and inventories: 20 in
// the main inventory and 5 in the bag become 25.
void CraftingManager::UpdateInventoryMaterials() {
    materials_.clear();
    InventoriesManager& inventories = InventoriesManager::Instance();
    for (Inventory* inventory : {&inventories.MainInventory(), &inventories.BagInventory()})
        for (int i = 0; i < inventory->slotCount(); ++i)
            if (const InventoryItem* stack = inventory->Peek(i)) materials_[stack->ItemID] += stack->Quantity;
}

// Records one instance id per occupied gear slot, so two swords of the same kind give two entries
// under one id. The order is gear storage first, then the bag, and PlanItemCraft takes pieces from
// the front of this list.
void CraftingManager::UpdateGearMaterials() {
    gear_.clear();
    InventoriesManager& inventories = InventoriesManager::Instance();
    for (Inventory* inventory : {&inventories.GearInventory(), &inventories.BagInventory()})
        for (int i = 0; i < inventory->slotCount(); ++i)
            if (const InventoryItem* stack = inventory->Peek(i); stack && stack->IsGear())
                gear_[stack->ItemID].push_back(stack->InstanceID);
}

int CraftingManager::CountOf(const std::string& itemId) const {
    auto it = materials_.find(itemId);
    return it == materials_.end() ? 0 : it->second;
}

// Returns a reference into gear_, or to a shared empty list for an unknown id. A recount clears
// gear_, so copy whatever must survive one.
const std::vector<std::string>& CraftingManager::PiecesOf(const std::string& gearId) const {
    static const std::vector<std::string> none;
    auto it = gear_.find(gearId);
    return it == gear_.end() ? none : it->second;
}

// A gear row is met by one owned piece, whatever the quantity. Other rows need the full amount: 3
// crafts at 4 each need 12, so holding 11 fails.
bool CraftingManager::CheckRecipeMaterial(const CraftingMaterial& material, int quantity) const {
    if (IsGearId(material.materialId) && !PiecesOf(material.materialId).empty()) return true;
    auto it = materials_.find(material.materialId);
    if (it == materials_.end()) return false;
    return it->second >= Total(quantity, material.requiredQuantity);
}

// An empty material list passes, since no row can fail.
bool CraftingManager::CanCraft(const std::vector<CraftingMaterial>& materials, int quantity) const {
    return std::all_of(materials.begin(), materials.end(),
                       [&](const CraftingMaterial& m) { return CheckRecipeMaterial(m, quantity); });
}

// Says that some set is affordable, not which one. CraftItem checks only the set its alternative
// argument selects, so it can still refuse after a true here.
bool CraftingManager::CanCraft(const CraftingRecipeSO& recipe, int quantity) const {
    if (CanCraft(recipe.craftingMaterials, quantity)) return true;
    return std::any_of(recipe.alternativeRecipes.begin(), recipe.alternativeRecipes.end(),
                       [&](const AlternativeRecipe& a) { return CanCraft(a.craftingMaterials, quantity); });
}

// Rows that are not gear pass unchecked, so a recipe with no gear rows gives true even when its
// other materials are missing.
bool CraftingManager::HasGearMats(const std::vector<CraftingMaterial>& materials) const {
    return std::all_of(materials.begin(), materials.end(), [&](const CraftingMaterial& m) {
        return !IsGearId(m.materialId) || !PiecesOf(m.materialId).empty();
    });
}

// The scarcest row decides. Holding 17 of a material needed 5 at a time and 9 of one needed 2 at a
// time gives min(3, 4) = 3. An empty list leaves the int maximum, which callers must be ready for.
int CraftingManager::GetMaxCraftableQuantity(const std::vector<CraftingMaterial>& materials) const {
    int most = std::numeric_limits<int>::max();
    for (const CraftingMaterial& m : materials) {
        auto it = materials_.find(m.materialId);
        // Also keeps a zero requirement away from the division below.
        if (it == materials_.end() || m.requiredQuantity <= 0) return 0;
        most = std::min(most, it->second / m.requiredQuantity);
    }
    return most;
}

// Returns the first match in book order. The book's shared pointer owns the recipe, so the result
// is good only while the book holds it. An unset hook or an empty book ends in the same warning
// and null as an unknown id.
const CraftingRecipeSO* CraftingManager::GetGearRecipe(const std::string& itemId) const {
    if (blacksmithRecipes)
        for (const auto& recipe : blacksmithRecipes())
            if (recipe && recipe->resultId == itemId) return recipe.get();
    Engine::Log::Warning("Recipe for item ID: {} not found.", itemId);
    return nullptr;
}

// Writes only to the plan. The checks run in dependency order: the alternative index is validated
// before it is used to index, and the set is chosen before its materials are tested. After a false
// the plan may be half filled and must be dropped.
bool CraftingManager::PlanItemCraft(const CraftingRecipeSO& recipe, int quantity, int alternative, Plan& plan) const {
    if (alternative < -1 || alternative >= static_cast<int>(recipe.alternativeRecipes.size())) {
        Engine::Log::Warning("Recipe {} has no alternative {}.", recipe.name, alternative);
        return false;
    }
    // A craft of nothing would report a success and grant nothing.
    if (quantity < 1) {
        Engine::Log::Info("Cannot craft item.");
        return false;
    }
    plan.set = alternative < 0 ? &recipe.craftingMaterials : &recipe.alternativeRecipes[static_cast<std::size_t>(alternative)].craftingMaterials;
    plan.cost = alternative < 0 ? recipe.recipeCost : recipe.alternativeRecipes[static_cast<std::size_t>(alternative)].cost;
    plan.quantity = quantity;
    plan.result = Items::TryGetItem(recipe.resultId);
    if (!plan.result) {
        Engine::Log::Warning("Recipe {} has an invalid result ID: {}", recipe.name, recipe.resultId);
        return false;
    }
    if (!CanCraft(*plan.set, quantity)) {
        Engine::Log::Info("Cannot craft item.");
        return false;
    }
    // Gear materials go by instance, never by id, so the gear manager forgets them too.
    for (const CraftingMaterial& m : *plan.set) {
        if (!IsGearId(m.materialId)) continue;
        const auto& pieces = PiecesOf(m.materialId);
        // Takes as many pieces as the craft asks for, capped at those owned so the iterator below
        // stays inside the list. With quantity 2, one required and three owned, the first two ids
        // are copied.
        const long long wanted = std::min<long long>(Total(quantity, m.requiredQuantity), static_cast<long long>(pieces.size()));
        plan.piecesToRemove.insert(plan.piecesToRemove.end(), pieces.begin(), pieces.begin() + wanted);
    }
    const long long total = Total(quantity, recipe.quantity);
    // The upper bound protects the narrowing to int below and the plain int product in
    // ProcessItemCraft; the lower one refuses a recipe whose own quantity is not positive.
    if (total < 1 || total > std::numeric_limits<int>::max()) {
        Engine::Log::Info("Cannot craft item.");
        return false;
    }
    InventoriesManager& inventories = InventoriesManager::Instance();
    // Gear pieces and soul binders arrive one by one, each with its own instance.
    const bool unique = plan.result->IsGear() || plan.result->itemClass == ItemClasses::SoulBinder;
    bool room = unique ? true : inventories.CanStore(*plan.result, static_cast<int>(total));
    if (unique) {
        // Counts empty slots instead of asking CanStore, because pieces with separate instances
        // cannot share a slot. Three rings fit when bag, gear storage and fallback have one free
        // slot each.
        int free = 0;
        Inventory& storage = plan.result->IsGear() ? inventories.GearInventory() : inventories.MainInventory();
        for (Inventory* inventory : {&inventories.BagInventory(), &storage, &inventories.FallbackInventory()})
            free += inventory->slotCount() - inventory->FilledSlots();
        room = free >= total;
    }
    if (!room) {
        Engine::Log::Info("No room for the crafted {}: nothing was paid or used.", recipe.resultId);
        return false;
    }
    return true;
}

// Without a payment hook every fee is refused, even a fee of zero. This is the last step that can
// stop a craft, so it must come after planning and before anything moves.
bool CraftingManager::Pay(int amount) {
    if (!removeRozuvov || !removeRozuvov(amount)) {
        Engine::Log::Info("Not enough Rozuvov.");
        return false;
    }
    return true;
}

bool CraftingManager::CraftItem(const CraftingRecipeSO& recipe, int quantity, int alternative) {
    Plan plan;
    if (!PlanItemCraft(recipe, quantity, alternative, plan)) return false;
    const long long price = Total(quantity, plan.cost);
    // The range tests come first, so the cast passed to Pay cannot truncate the price.
    if (price < 0 || price > std::numeric_limits<int>::max() || !Pay(static_cast<int>(price))) {
        // Pay logs its own refusals; an overflowing price never reaches it and is reported here.
        if (price > std::numeric_limits<int>::max()) Engine::Log::Info("Not enough Rozuvov.");
        return false;
    }
    return ProcessItemCraft(recipe, plan);
}

bool CraftingManager::NoFeesItemCraft(const CraftingRecipeSO& recipe, int quantity, int alternative) {
    Plan plan;
    if (!PlanItemCraft(recipe, quantity, alternative, plan)) return false;
    return ProcessItemCraft(recipe, plan);
}

// Expects a plan that PlanItemCraft accepted. Results go in while the materials still occupy their
// slots, which is why the room check counts nothing for the space the materials will free.
bool CraftingManager::ProcessItemCraft(const CraftingRecipeSO& recipe, const Plan& plan) {
    InventoriesManager& inventories = InventoriesManager::Instance();
    const int total = plan.quantity * recipe.quantity;
    if (plan.result->IsGear() || plan.result->itemClass == ItemClasses::SoulBinder) {
        const bool gear = plan.result->IsGear();
        for (int i = 0; i < total; ++i) {
            std::shared_ptr<InventoryItem> copy = plan.result->Copy();
            copy->Quantity = 1;
            // Must precede the calls below, which register and store the piece under its instance
            // id. Reusing the definition's id would make the copies indistinguishable.
            copy->AssignNewInstanceId();
            const auto& unit = static_cast<const InventoryUnit&>(*copy);
            if (gear) {
                OwnGearPiece(static_cast<const EquipableGear&>(unit));
                inventories.AddGear(static_cast<const EquipableGear&>(unit), 1);
            } else {
                inventories.AddSoulbinder(copy->InstanceID, std::nullopt);
                inventories.AddItem(unit, 1);
            }
        }
    } else {
        inventories.AddItem(*plan.result, total);
    }
    // The int product fits, because CheckRecipeMaterial has already found an int count at least as
    // large.
    for (const CraftingMaterial& m : *plan.set)
        if (!IsGearId(m.materialId)) inventories.RemoveItem(m.materialId, plan.quantity * m.requiredQuantity);
    for (const std::string& piece : plan.piecesToRemove) inventories.RemoveGear(piece);
    Recount();
    return true;
}

// Uses the main material set alone and plans a single piece; alternatives are not consulted.
bool CraftingManager::PlanGearCraft(const CraftingRecipeSO& recipe, const std::vector<std::string>& chosen, Plan& plan) const {
    std::shared_ptr<const EquipableGear> result = Items::TryGetGear(recipe.resultId);
    if (!result) {
        Engine::Log::Warning("Recipe {} has an invalid result ID: {}", recipe.name, recipe.resultId);
        return false;
    }
    plan.result = result;
    plan.set = &recipe.craftingMaterials;
    plan.cost = recipe.recipeCost;
    if (!CanCraft(recipe.craftingMaterials, 1)) {
        Engine::Log::Info("Cannot craft item.");
        return false;
    }
    // One distinct owned piece for every gear row: a recipe asking for a gear twice takes two.
    std::set<std::string> used;
    for (const CraftingMaterial& m : recipe.craftingMaterials) {
        if (!IsGearId(m.materialId)) continue;
        const auto& owned = PiecesOf(m.materialId);
        // Picks the first chosen id that is owned, of the right gear and not yet used. With two
        // rows for the same sword and chosen ids a and b, the first row takes a and the second b;
        // with only a chosen, the second row finds nothing and the craft is refused. Surplus ids
        // are ignored.
        auto pick = std::find_if(chosen.begin(), chosen.end(), [&](const std::string& id) {
            return !used.contains(id) && std::find(owned.begin(), owned.end(), id) != owned.end();
        });
        if (pick == chosen.end()) {
            Engine::Log::Info("Cannot craft item.");
            return false;
        }
        used.insert(*pick);
        plan.piecesToRemove.push_back(*pick);
    }
    // The chosen pieces make room, but only once they are gone; a full storage refuses first.
    InventoriesManager& inventories = InventoriesManager::Instance();
    if (!inventories.CanStore(*result, 1) && plan.piecesToRemove.empty()) {
        Engine::Log::Info("No room for the crafted {}: nothing was paid or used.", recipe.resultId);
        return false;
    }
    return true;
}

bool CraftingManager::CraftGear(const CraftingRecipeSO& recipe, const std::vector<std::string>& chosen) {
    Plan plan;
    if (!PlanGearCraft(recipe, chosen, plan)) return false;
    if (!Pay(recipe.recipeCost)) return false;
    return ProcessGearCraft(recipe, plan);
}

bool CraftingManager::NoFeesGearCraft(const CraftingRecipeSO& recipe, const std::vector<std::string>& chosen) {
    Plan plan;
    if (!PlanGearCraft(recipe, chosen, plan)) return false;
    return ProcessGearCraft(recipe, plan);
}

// Removes the gear pieces before adding the result, the reverse of ProcessItemCraft, because
// PlanGearCraft may have accepted a full storage on the strength of the slots they free.
bool CraftingManager::ProcessGearCraft(const CraftingRecipeSO& recipe, const Plan& plan) {
    InventoriesManager& inventories = InventoriesManager::Instance();
    for (const std::string& piece : plan.piecesToRemove) inventories.RemoveGear(piece);
    // The cast relies on PlanGearCraft having taken the result from TryGetGear. Cloning leaves the
    // shared definition unchanged when quantity and instance id are set.
    std::shared_ptr<EquipableGear> piece = static_cast<const EquipableGear&>(*plan.result).Clone();
    piece->Quantity = 1;
    piece->AssignNewInstanceId();
    OwnGearPiece(*piece);
    inventories.AddGear(*piece, 1);
    for (const CraftingMaterial& m : recipe.craftingMaterials)
        if (!IsGearId(m.materialId)) inventories.RemoveItem(m.materialId, m.requiredQuantity);
    Recount();
    Engine::Log::Info("Crafted: {} with instance ID: {}", piece->itemName, piece->InstanceID);
    return true;
}

}  // namespace Duskreach::Items
