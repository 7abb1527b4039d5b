/*
 * Builds item definitions from designer assets and answers lookups by item id. Init loads the
 * labelled assets and passes them to Fill, which makes an object of each through MakeDefinition
 * and keeps it in LookupCache under its id. Lookups hand out shared pointers to const definitions.
 * A miss gives null and loads nothing, so Init or EnsureInitialized has to run first.
 */
#include "items/items.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "items/biome_shift_booster.h"
#include "items/element_infuse.h"
#include "items/equipable_gear.h"
#include "items/gear_catalyst.h"
#include "items/passive_limit_break.h"
#include "items/potion.h"
#include "items/room_fast_travel_item.h"
#include "items/soul_binder.h"

#include <map>

namespace Duskreach::Items {

namespace {

bool initialized = false;

// For the log only; a value outside the table gives "unknown" instead of reading past its end.
const char* RarityName(Gear::Rarity rarity) {
    static constexpr const char* names[] = {"Common", "Uncommon", "Rare", "Epic", "Mythic", "Legendary", "Supreme", "None"};
    const int i = static_cast<int>(rarity);
    return i >= 0 && i < 8 ? names[i] : "unknown";
}

}  // namespace

// The strings must match what each class returns from TypeName, since that is the type written
// into a saved inventory.
std::shared_ptr<InventoryItem> Items::MakeOfType(std::string_view type) {
    if (type == "InventoryItem") return std::make_shared<InventoryItem>();
    if (type == "InventoryUnit") return std::make_shared<InventoryUnit>();
    if (type == "ActionItem") return std::make_shared<ActionItem>();
    if (type == "Potion") return std::make_shared<Potion>();
    if (type == "ElementInfuse") return std::make_shared<ElementInfuse>();
    if (type == "EquipableGear") return std::make_shared<EquipableGear>();
    if (type == "SoulBinder") return std::make_shared<SoulBinder>();
    if (type == "GearCatalyst") return std::make_shared<GearCatalyst>();
    if (type == "BiomeShiftBooster") return std::make_shared<BiomeShiftBooster>();
    if (type == "PassiveLimitBreak") return std::make_shared<PassiveLimitBreak>();
    if (type == "RoomFastTravelItem") return std::make_shared<RoomFastTravelItem>();
    return nullptr;
}

std::shared_ptr<InventoryItem> Items::MakeDefinition(const Engine::Asset& asset) {
    std::shared_ptr<InventoryItem> item = MakeOfType(asset.type);
    if (!item) return nullptr;
    // Stays in scope while ReadFields runs, tying those reads to this asset.
    Engine::DesignerFileScope reading(asset);
    item->ReadFields(asset.data);
    return item;
}

void Items::Fill(const std::vector<std::shared_ptr<const Engine::Asset>>& assets) {
    for (const auto& asset : assets) {
        std::shared_ptr<InventoryItem> item = asset ? MakeDefinition(*asset) : nullptr;
        if (!item) {
            Engine::Log::Warning("Item is null, skipping.");
            continue;
        }
        if (item->ItemID.empty()) {
            Engine::Log::Warning("Item {} has no id, skipping.", asset->address);
            continue;
        }
        if (LookupCache.contains(item->ItemID)) {
            Engine::Log::Warning("{} with id {} already exists in the cache, skipping.", item->itemName, item->ItemID);
            continue;
        }
        // The id is still readable here: std::move only casts, and the pointer itself moves inside
        // emplace.
        LookupCache.emplace(item->ItemID, std::move(item));
    }
}

void Items::Init() {
    // Starting from empty means definitions added through Fill beforehand are dropped.
    LookupCache.clear();
    Engine::AssetHandle handle = Engine::Assets::LoadByLabelAsync(kItemLabel);
    handle.WaitForCompletion();
    Fill(handle.results());
    // Released only after Fill has built its own objects from the results.
    handle.Release();
    initialized = true;
}

void Items::EnsureInitialized() {
    if (!initialized) Init();
}

Items::Definition Items::TryGetRawItem(const std::string& itemId) {
    if (itemId.empty()) return nullptr;
    const auto it = LookupCache.find(itemId);
    return it == LookupCache.end() ? nullptr : it->second;
}

std::shared_ptr<const InventoryUnit> Items::TryGetItem(const std::string& itemId) {
    // The cast gives null both for an unknown id and for a definition that is not an
    // InventoryUnit.
    return std::dynamic_pointer_cast<const InventoryUnit>(TryGetRawItem(itemId));
}

std::shared_ptr<const EquipableGear> Items::TryGetGear(const std::string& itemId) {
    return std::dynamic_pointer_cast<const EquipableGear>(TryGetRawItem(itemId));
}

int Items::GetSortLayer(Gear::Rarity rarity) {
    static const std::map<Gear::Rarity, int> layers{
        {Gear::Rarity::Common, -60}, {Gear::Rarity::Uncommon, -59},  {Gear::Rarity::Rare, -58},
        {Gear::Rarity::Epic, -57},   {Gear::Rarity::Mythic, -56},    {Gear::Rarity::Legendary, -55},
        {Gear::Rarity::Supreme, -54}};
    if (const auto it = layers.find(rarity); it != layers.end()) return it->second;
    Engine::Log::Warning("Rarity {} not found in sort layers, returning default.", RarityName(rarity));
    // Shares the layer of Common; Rarity None ends up here, as the table has no row for it.
    return -60;
}

}  // namespace Duskreach::Items
