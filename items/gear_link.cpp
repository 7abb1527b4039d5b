/*
 * Translates gear items into the gear side's definitions and lets the gear manager read and fill
 * the inventories through an interface. Once the link is installed, a content change in an
 * equipment inventory asks the manager for a refresh, and the manager can ask for worn, stored or
 * new pieces. Held gear, id lookups, ownership and preparation all get their definitions from
 * GearDefinitionOf, whose cache is what makes pieces of one item share a definition.
 */
#include "items/gear_link.h"

#include "engine/core/connection.h"
#include "engine/core/log.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/items.h"
#include "foundation/shared/utils.h"

#include <map>

namespace Duskreach::Items {

namespace {

// Copies the level values too, so the definition does not depend on the item staying alive.
Gear::StatProgression Progression(const GearStatProgression& p) {
    return {p.stat, p.progressionLevels, p.isPercentage, p.isPercentageOnUI};
}

std::vector<Gear::StatProgression> Progressions(const std::vector<GearStatProgression>& list) {
    std::vector<Gear::StatProgression> out;
    for (const GearStatProgression& p : list) out.push_back(Progression(p));
    return out;
}

bool IsEquipmentInventory(const std::string& name) {
    if (const Gear::GearingManager* gear = Gear::GearingManager::TryInstance())
        for (const Gear::GearInventoryClass& c : gear->gearInventoryClasses)
            if (c.inventoryName == name) return true;
    return false;
}

class InventoriesLink : public Gear::IGearInventories {
public:
    // The handler captures nothing and looks the manager up at each event, so it does nothing
    // while there is no manager. Changes in the bag or gear storage ask for no refresh.
    InventoriesLink() {
        changes_ = InventoryEvents::OnContentChanged.Subscribe([](const std::string& name) {
            if (Gear::GearingManager* gear = Gear::GearingManager::TryInstance(); gear && IsEquipmentInventory(name))
                gear->RequestRefresh();
        });
    }

    std::vector<Gear::HeldGear> EquipmentSlots() override {
        std::vector<Gear::HeldGear> held;
        InventoriesManager* inventories = InventoriesManager::TryInstance();
        if (!inventories) return held;
        for (Inventory* inventory : inventories->Inventories()) {
            if (!IsEquipmentInventory(inventory->inventoryName())) continue;
            // An empty equipment slot is still listed, with its inventory name but no definition,
            // unlike in StoredGear, which leaves empty slots out.
            held.push_back(Held(inventory->inventoryName(), inventory->At(0).get()));
        }
        return held;
    }

    std::vector<Gear::HeldGear> StoredGear() override {
        std::vector<Gear::HeldGear> held;
        InventoriesManager* inventories = InventoriesManager::TryInstance();
        if (!inventories) return held;
        for (Inventory* inventory : {&inventories->GearInventory(), &inventories->BagInventory()})
            for (int i = 0; i < inventory->slotCount(); ++i)
                if (Gear::HeldGear one = Held(inventory->inventoryName(), inventory->At(i).get()); one.definition)
                    held.push_back(std::move(one));
        return held;
    }

    // Returns the new piece's instance id, or an empty string when the item is not known gear,
    // there are no inventories, or neither the bag nor gear storage takes it. The piece is not
    // registered with the gear manager here.
    std::string AddNewPiece(const std::string& itemId) override {
        std::shared_ptr<const EquipableGear> definition = Items::TryGetGear(itemId);
        InventoriesManager* inventories = InventoriesManager::TryInstance();
        if (!definition || !inventories) return {};
        // A clone is changed, since the catalog's definition is shared by every lookup of that id.
        std::shared_ptr<EquipableGear> piece = definition->Clone();
        piece->AssignNewInstanceId();
        piece->Quantity = 1;
        // The second add runs only when the bag refuses, so the piece never lands in both places.
        if (!inventories->BagInventory().AddItem(*piece, 1) && !inventories->AddGear(*piece, 1)) return {};
        return piece->InstanceID;
    }

    std::shared_ptr<const Gear::GearDefinition> FindGear(const std::string& itemId) override {
        Items::EnsureInitialized();
        std::shared_ptr<const EquipableGear> definition = Items::TryGetGear(itemId);
        return definition ? GearDefinitionOf(*definition) : nullptr;
    }

private:
    // The cast gives null both for an empty slot and for an item that is not gear; either way only
    // the inventory name is filled, and callers test the definition to tell.
    static Gear::HeldGear Held(const std::string& inventory, const InventoryItem* item) {
        Gear::HeldGear held{inventory, {}, {}};
        if (const auto* gear = dynamic_cast<const EquipableGear*>(item)) {
            held.instanceId = gear->InstanceID;
            held.definition = GearDefinitionOf(*gear);
        }
        return held;
    }

    Engine::Connection changes_;
};

}  // namespace

// A cached definition is reused only while the item's levels and rarity still match it. If an item
// returns under the same id with rarity 3 instead of 2, a new definition replaces the entry, while
// pieces already holding the old one keep it alive through their shared pointer.
std::shared_ptr<const Gear::GearDefinition> GearDefinitionOf(const EquipableGear& gear) {
    static std::map<std::string, std::shared_ptr<const Gear::GearDefinition>> cache;
    if (auto it = cache.find(gear.ItemID); it != cache.end() && it->second->gearLevels == gear.gearLevels &&
                                           it->second->itemRarity == gear.itemRarity)
        return it->second;
    auto definition = std::make_shared<Gear::GearDefinition>();
    definition->itemId = gear.ItemID;
    definition->itemName = gear.DisplayName();
    definition->description = Foundation::Utils::LocalizeString(gear.descriptionKey.entry, gear.descriptionKey.table);
    definition->itemRarity = gear.itemRarity;
    definition->itemClass = static_cast<int>(gear.itemClass);
    const int set = gear.gearSet;
    // The number comes from data, so it is cast only inside the known range; -1 or
    // kGearSetTypeCount itself becomes None.
    definition->gearSet = set >= 0 && set < Gear::kGearSetTypeCount ? static_cast<Gear::GearSetType>(set) : Gear::GearSetType::None;
    definition->gearLevels = gear.gearLevels;
    definition->randomizePrimaryStat = gear.randomizePrimaryStat;
    definition->primaryStatSelection = Progressions(gear.primaryStatSelection);
    definition->primaryStatProgression = Progression(gear.primaryStatProgression);
    definition->randomizeSecondaryStat = gear.randomizeSecondaryStat;
    definition->secondaryStatSelection = Progressions(gear.secondaryStatSelection);
    definition->secondaryStatProgression = Progression(gear.secondaryStatProgression);
    // Assignment is needed because an outdated entry may sit under this id, and emplace would
    // leave that one in place.
    cache[gear.ItemID] = definition;
    return definition;
}

void PrepareGearDefinitions() {
    // The catalog as it is: reading it here would throw away items put in by hand (tests).
    for (const auto& [id, item] : Items::LookupCache)
        if (const auto* gear = dynamic_cast<const EquipableGear*>(item.get())) GearDefinitionOf(*gear);
}

// The manager receives the piece's own instance id together with the definition shared by its item
// id.
Gear::GearInstance* OwnGearPiece(const EquipableGear& piece) {
    return Gear::GearingManager::Instance().AcquireGear(piece.InstanceID, GearDefinitionOf(piece));
}

// A link already in place is kept, so calling this again adds no second subscription.
void InstallGearLink() {
    if (!Gear::GearingManager::inventories) Gear::GearingManager::inventories = std::make_shared<InventoriesLink>();
}

}  // namespace Duskreach::Items
