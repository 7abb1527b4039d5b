/*
 * Builds the eleven inventories at creation and ties their events, the scene loads and the save
 * system together. New items enter through AddWithFallback or AddNewGear, which try the bag, the
 * matching storage and the fallback in turn; a target takes the whole quantity or nothing, so an
 * add is not split between inventories. The affix of a soul binder is kept in soulBinders, apart
 * from the item's own saved text, and ReattachAffixes puts it back after a load. OnInstanceCreate
 * must run before the inventory accessors are used, since they dereference their entries
 * unchecked.
 */
#include "items/inventories_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "engine/core/scenes.h"
#include "foundation/shared/settings.h"
#include "items/gear_link.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "items/soul_binder.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Items {

using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

struct InventorySpec {
    std::string_view name;
    int slots;
};

// The rows follow the order of the Slot enum: OnInstanceCreate fills inventories_[i] from row i,
// while BagInventory and the other accessors index by enumerator. A row moved without its
// enumerator would hand callers the wrong inventory. ResetAccount reads the slot counts from here
// again.
constexpr std::array<InventorySpec, 11> kSpecs{{
    {Settings::bagInventory, InventoriesManager::kBagSlots},
    {Settings::mainInventory, InventoriesManager::kMainSlots},
    {Settings::gearInventory, InventoriesManager::kGearSlots},
    {Settings::weaponInventory, InventoriesManager::kEquipmentSlots},
    {Settings::armorInventory, InventoriesManager::kEquipmentSlots},
    {Settings::circletInventory, InventoriesManager::kEquipmentSlots},
    {Settings::necklaceInventory, InventoriesManager::kEquipmentSlots},
    {Settings::beltInventory, InventoriesManager::kEquipmentSlots},
    {Settings::ringInventory, InventoriesManager::kEquipmentSlots},
    {Settings::bracerInventory, InventoriesManager::kEquipmentSlots},
    {Settings::fallbackInventory, InventoriesManager::kFallbackSlots},
}};

// The saved form of one affix.
Engine::Json AffixJson(const Gear::GearBonusInstance& affix) {
    Engine::Json json = Engine::Json::object();
    // Written as null, and OnLoad makes no use of what it reads back for it.
    json["guid"] = nullptr;
    // Saved as a number and cast straight back in OnLoad, so renumbering Combat::Stats would
    // change the meaning of existing saves.
    json["stat"] = static_cast<int>(affix.stat);
    json["currentValue"] = affix.currentValue;
    json["isPercentage"] = affix.isPercentage;
    json["isPercentageOnUI"] = affix.isPercentageOnUI;
    json["valueIncrements"] = affix.valueIncrements;
    json["upgradeTimes"] = affix.upgradeTimes;
    json["soulBinded"] = affix.soulBinded;
    return json;
}

// The reading side of AffixJson: the field names match the keys written there, and the two have to
// change together.
struct SavedAffix {
    std::optional<std::string> guid;
    int stat = 0;
    float currentValue = 0.f;
    bool isPercentage = false;
    bool isPercentageOnUI = false;
    std::vector<float> valueIncrements;
    int upgradeTimes = 0;
    bool soulBinded = false;
};
DUSKREACH_RECORD(SavedAffix, guid, stat, currentValue, isPercentage, isPercentageOnUI, valueIncrements, upgradeTimes,
                 soulBinded)

Engine::Routine NextFrame(std::function<void()> then) {
    // The function is taken by value so that the coroutine frame owns it across the wait; a
    // reference could outlive what it refers to.
    co_await Engine::NextFrame();
    then();
}

}  // namespace

// The inventories are made before anything is subscribed, because the handlers look them up by
// name or through the accessors.
void InventoriesManager::OnInstanceCreate() {
    for (std::size_t i = 0; i < kSpecs.size(); ++i)
        inventories_[i] = std::make_unique<Inventory>(std::string(kSpecs[i].name), std::string(Settings::inventoryPlayerId),
                                                      kSpecs[i].slots);
    listening_ += GameStaticEvents::OnGameEvent.Subscribe(this, &InventoriesManager::HandleGameEvent);
    listening_ += InventoryEvents::OnContentChanged.Subscribe(
        [](const std::string&) { GameStaticEvents::InvokeGameEvent(Settings::inventoryContentChanged); });
    // Affixes are put back before the event goes out, so its handlers find the soul binders
    // complete. The event's name is the common prefix followed by the inventory's name.
    listening_ += InventoryEvents::OnLoaded.Subscribe([this](const std::string& name) {
        if (Inventory* inventory = Find(name)) ReattachAffixes(*inventory);
        GameStaticEvents::InvokeGameEvent(std::string(Settings::inventoriesLoaded) + name);
    });
    // A selection whose item no longer exists raises nothing; an item that is not an InventoryUnit
    // raises the event with an empty handle.
    listening_ += InventoryEvents::OnSelected.Subscribe([](Engine::Handle<InventoryItem> item, const std::string&, int) {
        InventoryItem* stack = item.get();
        if (!stack) return;
        auto* unit = dynamic_cast<InventoryUnit*>(stack);
        GameStaticEvents::InvokeItemSelectedEvent(unit ? Engine::Handle<InventoryUnit>(unit) : Engine::Handle<InventoryUnit>());
    });
    sceneListener_ = object().world().scenes().AddLoadedListener([this](const std::string&) { HandleSceneLoaded(); });
    // The listener was added only just now, so the scene already open needs a call of its own.
    HandleSceneLoaded();
}

void InventoriesManager::OnInstanceDestroy() {
    listening_.Clear();
    // The index stays -1 until OnInstanceCreate registers the listener. The callback captures
    // this, so it must not outlive the manager.
    if (sceneListener_ >= 0) object().world().scenes().RemoveLoadedListener(sceneListener_);
}

// droppedBlueprints and PotionCdReduction start afresh with each scene load, while blueprints and
// soulBinders carry over. Gear definitions are prepared only when the run scene is the active one.
void InventoriesManager::HandleSceneLoaded() {
    GameStaticEvents::InvokeGameEvent("InvLoadedEquip");
    GameStaticEvents::InvokeGameEvent("InvLoadedAll");
    droppedBlueprints.clear();
    PotionCdReduction = 0.f;
    if (object().world().scenes().activeSceneName() == Settings::runSceneName) PrepareGearDefinitions();
}

// The null check covers a lookup made before OnInstanceCreate has filled the array.
Inventory* InventoriesManager::Find(std::string_view name) {
    for (auto& inventory : inventories_)
        if (inventory && inventory->inventoryName() == name) return inventory.get();
    return nullptr;
}

// The manager keeps ownership. ResetAccount empties the same objects instead of replacing them, so
// the pointers stay good across a reset.
std::vector<Inventory*> InventoriesManager::Inventories() {
    std::vector<Inventory*> all;
    for (auto& inventory : inventories_) all.push_back(inventory.get());
    return all;
}

// Counts the bag and the warehouse only. Pieces in the fallback do not count, so RemoveItem by id
// cannot spend them until they are recovered.
int InventoriesManager::QuantityInInventory(const std::string& id) {
    return BagInventory().QuantityOf(id) + MainInventory().QuantityOf(id);
}

// Asks about a single piece, so true does not promise room for a whole stack.
bool InventoriesManager::CanPickItemInInventory(const Inventory* inventory, const InventoryItem* item) {
    if (!inventory || !item) return false;
    return inventory->CanAdd(*item, 1);
}

// When there is no record, affix is left as the caller passed it.
bool InventoriesManager::SearchSoulbindedAffix(const std::string& instanceId,
                                               std::optional<Gear::GearBonusInstance>& affix) const {
    const auto it = soulBinders.find(instanceId);
    if (it == soulBinders.end()) return false;
    affix = it->second;
    return true;
}

void InventoriesManager::SendMessage(const char* key) {
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::PopupMessage,
                                                Foundation::Utils::LocalizeString(key, "UI_Strings"));
}

// With room for 3 in the bag and 10 in storage, adding 5 puts all 5 in storage and leaves the bag
// as it was.
bool InventoriesManager::AddWithFallback(const InventoryUnit& item, int quantity, Inventory& storage) {
    if (quantity <= 0) return false;
    if (BagInventory().AddItem(item, quantity)) return true;
    if (storage.AddItem(item, quantity)) return true;
    // Set before the fallback is tried, so the player is told once whether or not the fallback has
    // room. RecoverItemsFromFallbackInventory clears the flag.
    if (!fallbackMessageSent) {
        fallbackMessageSent = true;
        SendMessage("AllInventoriesFull");
    }
    if (FallbackInventory().AddItem(item, quantity)) return true;
    Engine::Log::Error("Every inventory is full: {} x{} was not added.", item.itemName, quantity);
    return false;
}

bool InventoriesManager::AddItem(const InventoryUnit& item, int quantity) {
    return AddWithFallback(item, quantity, item.IsGear() ? GearInventory() : MainInventory());
}

// Each inventory is asked for the full quantity, as AddWithFallback does. Room for 3 in each of
// the three is still no room for 5.
bool InventoriesManager::CanStore(const InventoryUnit& item, int quantity) {
    if (quantity <= 0) return false;
    Inventory& storage = item.IsGear() ? GearInventory() : MainInventory();
    return BagInventory().CanAdd(item, quantity) || storage.CanAdd(item, quantity) || FallbackInventory().CanAdd(item, quantity);
}

bool InventoriesManager::AddGear(const EquipableGear& gear, int quantity) { return AddWithFallback(gear, quantity, GearInventory()); }

// The slot ends up sharing the caller's object. Each attempt gets its own copy of the pointer, so
// piece is still set for the next inventory after a refusal.
bool InventoriesManager::AddNewGear(std::shared_ptr<EquipableGear> piece) {
    if (!piece) return false;
    // AddToFreeSlot checks no quantity, so the rule of one piece of gear per slot is set here.
    piece->Quantity = 1;
    if (BagInventory().AddToFreeSlot(piece) || GearInventory().AddToFreeSlot(piece)) return true;
    if (!fallbackMessageSent) {
        fallbackMessageSent = true;
        SendMessage("AllInventoriesFull");
    }
    if (FallbackInventory().AddToFreeSlot(piece)) return true;
    Engine::Log::Error("Every inventory is full: {} x{} was not added.", piece->itemName, 1);
    return false;
}

bool InventoriesManager::MoveToWarehouse(Inventory& inventory, int index) {
    std::shared_ptr<InventoryItem> stack = inventory.At(index);
    if (!stack) return false;
    Inventory& storage = stack->IsGear() ? GearInventory() : MainInventory();
    // The stack is already in its proper storage: nothing moves, and that counts as success.
    if (&storage == &inventory) return true;
    const int quantity = stack->Quantity;
    bool taken = storage.AddItem(*stack, quantity);
    if (!taken) {
        SendMessage("AllInventoriesFull");
        // The fallback is ruled out as a target for its own stacks, since the add would only place
        // a copy beside the original.
        taken = &inventory != &FallbackInventory() && FallbackInventory().AddItem(*stack, quantity);
    }
    if (!taken) {
        Engine::Log::Error("Storage and the fallback are full: {} x{} stays in {}.", stack->itemName, quantity,
                           inventory.inventoryName());
        return false;
    }
    // The target now holds a copy, so the original can go. The quantity is that of the whole
    // stack, which makes RemoveAt empty the slot.
    inventory.RemoveAt(index, quantity);
    return true;
}

// The quantity matters only in the last case, as an instance id stands for one piece. A soul
// binder without an instance id is removed by ItemID like a plain item.
bool InventoriesManager::RemoveItem(const InventoryItem& item, int quantity) {
    if (item.IsGear()) return RemoveGear(item.InstanceID);
    if (dynamic_cast<const SoulBinder*>(&item) && !item.InstanceID.empty()) {
        // Looked up first, because RemoveSoulbinder reports nothing and the item can no longer be
        // found afterwards. The affix record is erased even when no binder is held.
        const bool held = BagInventory().FindInstance(item.InstanceID) >= 0 || MainInventory().FindInstance(item.InstanceID) >= 0;
        RemoveSoulbinder(item.InstanceID);
        return held;
    }
    return RemoveItem(item.ItemID, quantity);
}

// Asked for 5 with 3 in the warehouse and 4 in the bag, it passes the check on 7, takes 3 from the
// warehouse and the other 2 from the bag.
bool InventoriesManager::RemoveItem(const std::string& itemId, int quantity) {
    if (quantity <= 0 || QuantityInInventory(itemId) < quantity) return false;
    const int fromMain = MainInventory().RemoveItem(itemId, quantity);
    if (fromMain < quantity) BagInventory().RemoveItem(itemId, quantity - fromMain);
    return true;
}

// Looks in the bag, then in gear storage. A piece in an equipment slot or in the fallback is not
// found and gives false.
bool InventoriesManager::RemoveGear(const std::string& gearInstanceId) {
    for (Inventory* inventory : {&BagInventory(), &GearInventory()}) {
        const int slot = inventory->FindInstance(gearInstanceId);
        if (slot < 0) continue;
        inventory->ClearSlot(slot);
        Gear::GearingManager::Instance().RemoveGear(gearInstanceId);
        Engine::Log::Info("Removing  instance ID {} from {}", gearInstanceId, inventory->inventoryName());
        return true;
    }
    return false;
}

void InventoriesManager::AddSoulbinder(const std::string& instanceId, std::optional<Gear::GearBonusInstance> affix) {
    soulBinders[instanceId] = std::move(affix);
}

void InventoriesManager::RemoveSoulbinder(const std::string& instanceId) {
    soulBinders.erase(instanceId);
    for (Inventory* inventory : {&BagInventory(), &MainInventory()}) {
        const int slot = inventory->FindInstance(instanceId);
        // An item with this id that is not a SoulBinder stays where it is, and the search goes on
        // to the next inventory.
        if (slot < 0 || !dynamic_cast<const SoulBinder*>(inventory->At(slot).get())) continue;
        inventory->ClearSlot(slot);
        return;
    }
}

void InventoriesManager::RecoverItemsFromFallbackInventory() {
    // Cleared even if nothing can be recovered, so the next overflow shows its message again.
    fallbackMessageSent = false;
    Inventory& fallback = FallbackInventory();
    if (fallback.IsEmpty()) {
        SendMessage("NoItemsInFallbackInventory");
        return;
    }
    for (int i = 0; i < fallback.slotCount(); ++i) {
        std::shared_ptr<InventoryItem> stack = fallback.At(i);
        if (!stack) continue;
        Inventory& storage = stack->IsGear() ? GearInventory() : MainInventory();
        // Both adds take the stack whole and store a copy, so the slot is cleared only after one
        // of them succeeds. A stack that fits nowhere waits in the fallback for another try.
        if (BagInventory().AddItem(*stack, stack->Quantity) || storage.AddItem(*stack, stack->Quantity))
            fallback.ClearSlot(i);
        else
            SendMessage("AllInventoriesFull");
    }
    SendMessage(fallback.IsEmpty() ? "ItemsRecoveredFromFallback" : "FallbackInventoryNotEmpty");
    // After a failed load no save is requested here, since it would store the manager's present
    // state in place of the record that could not be read.
    if (!loadFailed) Engine::SaveSystem::Save();
}

void InventoriesManager::HandleGameEvent(std::string_view name) {
    if (name == Settings::enterTower) {
        HandleEnterTower();
    } else if (name == Settings::characterInstantiated) {
        if (!Foundation::Utils::InRunScene()) ApplyCarryRule();
    } else if (name == Settings::newTesterAccount) {
        // The reset runs a frame later, when the manager may already be gone; the handle then
        // yields null and nothing happens.
        Engine::Handle<InventoriesManager> self(this);
        Engine::Routines::Start(*this, NextFrame([self] {
            if (InventoriesManager* m = self.get()) m->ResetAccount();
        }));
    }
}

// MoveToFirstFree moves a stack as it is, without merging, so each one needs a free slot in its
// storage. Without one it stays in the bag.
void InventoriesManager::HandleEnterTower() {
    Inventory& bag = BagInventory();
    for (int i = 0; i < bag.slotCount(); ++i) {
        std::shared_ptr<InventoryItem> stack = bag.At(i);
        if (!stack) continue;
        if (stack->IsGear()) {
            bag.MoveToFirstFree(i, GearInventory());
        } else if (const auto* unit = dynamic_cast<const InventoryUnit*>(stack.get()); unit && !unit->CanBeCarried()) {
            bag.MoveToFirstFree(i, MainInventory());
        }
    }
}

// Unlike HandleEnterTower, this destroys the stacks it takes out of the bag. Stacks that are not
// an InventoryUnit are left alone.
void InventoriesManager::ApplyCarryRule() {
    Inventory& bag = BagInventory();
    bool changed = false;
    for (int i = 0; i < bag.slotCount(); ++i) {
        const auto* unit = dynamic_cast<const InventoryUnit*>(bag.At(i).get());
        if (!unit || unit->CanBeCarried()) continue;
        // Logged before ClearSlot, because unit is a bare pointer and the slot may be the last
        // owner of the stack.
        Engine::Log::Info("{} x{} cannot be carried outside the tower; it is discarded.", unit->itemName, unit->Quantity);
        bag.ClearSlot(i);
        changed = true;
    }
    // ClearSlot has already announced each discard; this gives listeners a notice when there was
    // none.
    if (!changed) bag.NotifyChanged();
}

// The three collections are emptied first, so they are already clear when each Reset announces its
// change.
void InventoriesManager::ResetAccount() {
    blueprints.clear();
    droppedBlueprints.clear();
    soulBinders.clear();
    for (std::size_t i = 0; i < kSpecs.size(); ++i) inventories_[i]->Reset(kSpecs[i].slots);
}

// Called from both sides of a load, for an inventory just restored and for the manager's own
// record, so either may be loaded first. A binder with no record, or with a record that holds no
// affix, is left as it is.
void InventoriesManager::ReattachAffixes(Inventory& inventory) {
    for (const auto& stack : inventory.Content()) {
        auto* binder = dynamic_cast<SoulBinder*>(stack.get());
        if (!binder) continue;
        const auto it = soulBinders.find(binder->InstanceID);
        if (it != soulBinders.end() && it->second) binder->Soulbind(*it->second);
    }
}

// With no account callback set, the key is TestPlayerID_InventoriesManager.
std::string InventoriesManager::GetGuid() const {
    return (accountPlayerId ? accountPlayerId() : std::string("TestPlayerID")) + "_InventoriesManager";
}

std::string InventoriesManager::OnSave() {
    Engine::Json record = Engine::Json::object();
    record["blueprints"] = Engine::Json::array();
    for (const std::string& id : blueprints) record["blueprints"].push_back(id);
    record["soulBinders"] = Engine::Json::object();
    // A binder without an affix is written as null instead of being skipped, so that its record
    // still exists after a load. droppedBlueprints is not saved.
    for (const auto& [id, affix] : soulBinders) record["soulBinders"][id] = affix ? AffixJson(*affix) : Engine::Json(nullptr);
    return Engine::ToJsonText(record);
}

void InventoriesManager::OnLoad(const std::string& text) {
    loadFailed = false;
    blueprints.clear();
    std::string error;
    std::optional<Engine::Json> json = Engine::ParseJson(text, &error);
    std::map<std::string, std::optional<Gear::GearBonusInstance>> binders;
    std::set<std::string> owned;
    // Every malformed value ends in the one catch below. A key that is absent or null is accepted
    // and means an empty collection; a key of the wrong kind fails the load.
    try {
        if (!json) throw std::runtime_error(error);
        if (!json->is_object()) throw std::runtime_error("the record is not an object");
        if (auto it = json->find("soulBinders"); it != json->end() && !it->is_null()) {
            if (!it->is_object()) throw std::runtime_error("soulBinders is not an object");
            for (auto member = it->begin(); member != it->end(); ++member) {
                if (member->is_null()) {
                    binders[member.key()] = std::nullopt;
                    continue;
                }
                SavedAffix saved;
                std::string why;
                if (!Engine::FromJson(*member, saved, &why)) throw std::runtime_error("soulBinders." + member.key() + ": " + why);
                binders[member.key()] = Gear::GearBonusInstance(static_cast<Combat::Stats>(saved.stat), saved.isPercentage,
                                                                saved.isPercentageOnUI, saved.currentValue,
                                                                saved.valueIncrements, saved.upgradeTimes, saved.soulBinded);
            }
        }
        if (auto it = json->find("blueprints"); it != json->end() && !it->is_null()) {
            if (!it->is_array()) throw std::runtime_error("blueprints is not an array");
            for (const auto& id : *it) {
                if (!id.is_string()) throw std::runtime_error("blueprints holds a value that is not text");
                owned.insert(id.get<std::string>());
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize InventoriesManager data: {}", e.what());
        loadFailed = true;
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
        return;
    }
    // Reached only once the whole record has been read. soulBinders has to be in place before
    // ReattachAffixes, which looks the affixes up in it.
    soulBinders = std::move(binders);
    ReattachAffixes(MainInventory());
    ReattachAffixes(BagInventory());
    blueprints = std::move(owned);
}

}  // namespace Duskreach::Items
