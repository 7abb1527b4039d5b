#pragma once
// The item database: every item definition shipped with the game, by item id. Filled once at
// start-up; every other part looks definitions up here.
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"
#include "items/inventory_unit.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Duskreach::Engine {
class Asset;
}

namespace Duskreach::Items {

class EquipableGear;

class Items {
public:
    using Definition = std::shared_ptr<const InventoryItem>;

public:
    // The label every item definition asset carries.
    static constexpr const char* kItemLabel = "Items";

    // Never destroyed: definitions hold lifetimes, which must not outlive the engine's slots.
    static inline std::unordered_map<std::string, Definition>& LookupCache = *new std::unordered_map<std::string, Definition>();

    // Loads every definition carrying the item label, in file order; the first of an id wins.
    static void Init();
    // Adds definitions in the given order, as Init does with the shipped ones.
    static void Fill(const std::vector<std::shared_ptr<const Engine::Asset>>& assets);
    // Init once per process; later calls do nothing.
    static void EnsureInitialized();

    // A definition made from one asset; none for an asset of no item class.
    static std::shared_ptr<InventoryItem> MakeDefinition(const Engine::Asset& asset);
    // An empty object of a saved class name, or none.
    static std::shared_ptr<InventoryItem> MakeOfType(std::string_view type);

    static Definition TryGetRawItem(const std::string& itemId);
    static std::shared_ptr<const InventoryUnit> TryGetItem(const std::string& itemId);
    static std::shared_ptr<const EquipableGear> TryGetGear(const std::string& itemId);

    static int GetSortLayer(Gear::Rarity rarity);
};

}  // namespace Duskreach::Items
