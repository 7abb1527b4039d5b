#pragma once
// The owner of the player's eleven named inventories, and the one way game code adds, moves,
// stores and removes items. Beside them it keeps the owned blueprints, the blueprints picked up
// this run and the affix each soul binder holds, by instance id. No item is ever lost: an add
// that finds the bag and storage full goes to the fallback inventory, and a move or a removal
// that cannot complete changes nothing.
#include "engine/core/connection.h"
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_participant.h"
#include "gear/gear_bonus_instance.h"
#include "items/inventory.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Items {

class InventoryUnit;
class EquipableGear;

class InventoriesManager : public Engine::PersistentSingleton<InventoriesManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "InventoriesManager";
    static constexpr int kBagSlots = 40;
    static constexpr int kMainSlots = 256;
    static constexpr int kGearSlots = 100;
    static constexpr int kEquipmentSlots = 1;
    static constexpr int kFallbackSlots = 256;

    // The account's player id, which keys the record; set by the account.
    static inline std::function<std::string()> accountPlayerId;

    std::map<std::string, std::optional<Gear::GearBonusInstance>> soulBinders;
    std::set<std::string> blueprints;
    std::set<std::string> droppedBlueprints;
    float PotionCdReduction = 0.f;
    bool fallbackMessageSent = false;
    bool loadFailed = false;

    Inventory& BagInventory() { return *inventories_[kBag]; }
    Inventory& MainInventory() { return *inventories_[kMain]; }
    Inventory& GearInventory() { return *inventories_[kGear]; }
    Inventory& FallbackInventory() { return *inventories_[kFallback]; }
    // By name; none for a name that is not one of the eleven.
    Inventory* Find(std::string_view name);
    // All eleven: bag, warehouse, gear storage, the seven equipment slots, fallback.
    std::vector<Inventory*> Inventories();

    // Queries.
    int QuantityInInventory(const std::string& id);
    int QuantityInWarehouse(const std::string& id) { return MainInventory().QuantityOf(id); }
    static bool CanPickItemInInventory(const Inventory* inventory, const InventoryItem* item);
    bool FallbackInventoryNotEmpty() { return !FallbackInventory().IsEmpty(); }
    bool HasBlueprint(const std::string& id) const { return blueprints.contains(id); }
    bool DroppedBlueprint(const std::string& id) const { return droppedBlueprints.contains(id); }
    // True when a record exists; the affix may be none.
    bool SearchSoulbindedAffix(const std::string& instanceId, std::optional<Gear::GearBonusInstance>& affix) const;

    // Bag, then storage, then the fallback (saying so once until the next recovery). False only
    // when even the fallback is full: then nothing was added, and the caller still holds it.
    bool AddItem(const InventoryUnit& item, int quantity);
    bool AddGear(const EquipableGear& gear, int quantity);
    // One piece just made (a pickup's): the same places in the same order, the piece itself
    // kept instead of a copy of it.
    bool AddNewGear(std::shared_ptr<EquipableGear> piece);
    // Whether AddItem (or AddGear) of that quantity would find room somewhere, fallback included.
    bool CanStore(const InventoryUnit& item, int quantity);
    // The slot's whole stack to storage (gear to gear storage), else to the fallback; the slot
    // empties only once a target took the stack.
    bool MoveToWarehouse(Inventory& inventory, int index);
    // Gear by instance, soul binders by instance, anything else by id.
    bool RemoveItem(const InventoryItem& item, int quantity);
    // Takes the quantity from the warehouse first, the rest from the bag; false, and nothing is
    // taken, when they do not hold as many.
    bool RemoveItem(const std::string& itemId, int quantity);
    bool RemoveGear(const std::string& gearInstanceId);
    void AddSoulbinder(const std::string& instanceId, std::optional<Gear::GearBonusInstance> affix);
    void RemoveSoulbinder(const std::string& instanceId);
    void AddBlueprint(const std::string& id) { blueprints.insert(id); }
    void PickBlueprint(const std::string& id) { droppedBlueprints.insert(id); }
    void AddPotionCdReduction(float reduction) { PotionCdReduction += reduction; }
    void RecoverItemsFromFallbackInventory();

    // Handlers of the game events, public for the scenes that raise them.
    void HandleEnterTower();
    void ApplyCarryRule();
    void ResetAccount();

    std::string GetGuid() const override;
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    enum Slot { kBag, kMain, kGear, kWeapon, kArmor, kCirclet, kNecklace, kBelt, kRing, kBracer, kFallback, kCount };

    bool AddWithFallback(const InventoryUnit& item, int quantity, Inventory& storage);
    void SendMessage(const char* key);
    void HandleGameEvent(std::string_view name);
    void HandleSceneLoaded();
    void ReattachAffixes(Inventory& inventory);

    std::array<std::unique_ptr<Inventory>, kCount> inventories_;
    Engine::Connections listening_;
    int sceneListener_ = -1;
};

}  // namespace Duskreach::Items
