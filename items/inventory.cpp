/*
 * Keeps a fixed row of slots, each empty or holding one stack, and turns it into saved text and
 * back. Adding by reference copies the item and merges it into matching stacks, while
 * AddToFreeSlot and PutAt store the given object itself. Changes made through these methods are
 * announced by NotifyChanged with the inventory's name. A saved stack that cannot be restored
 * becomes an UnknownItem, and one that finds no slot waits in aside_; both are written back with
 * the text they came with, so a load followed by a save keeps them.
 */
#include "items/inventory.h"

#include "engine/core/log.h"
#include "engine/save/json_writer.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "items/items.h"
#include "items/unknown_item.h"

#include <algorithm>

namespace Duskreach::Items {

namespace {

// Used only for the row and column counts in the save; the slots themselves are a flat list.
constexpr int kColumns = 8;

// Stacks told apart by instance id never stack.
bool Stackable(const InventoryItem& slot, const InventoryItem& item) {
    // An UnknownItem takes no additions, because it stands for one particular saved text that a
    // merge could not represent.
    return slot.ItemID == item.ItemID && slot.InstanceID.empty() && item.InstanceID.empty() && !slot.IsGear() &&
           !dynamic_cast<const UnknownItem*>(&slot);
}

// Gear and items with an instance id get one piece per slot. A MaxStack of 0 or less counts as 1,
// so an add always makes progress.
int Capacity(const InventoryItem& item) { return item.InstanceID.empty() && !item.IsGear() ? std::max(1, item.MaxStack) : 1; }

// A stack restored from its saved text; an unknown id keeps the text as it is.
std::shared_ptr<InventoryItem> Restore(const std::string& inventory, std::size_t slot, const std::string& type,
                                       const std::string& text, int quantity) {
    SavedItem saved;
    std::string error;
    std::shared_ptr<InventoryItem> item;
    if (Engine::FromJsonText(text, saved, &error)) {
        if (Items::Definition definition = Items::TryGetRawItem(saved.ItemID)) {
            // Only the two ids come from the save; the rest is copied from the current item data,
            // so changes to a definition reach stacks saved earlier.
            item = definition->Copy();
            item->InstanceID = saved.InstanceID;
        } else {
            Engine::Log::Error("Inventory {}: slot {} holds item '{}', which the item data does not have; it is kept as it was.",
                               inventory, slot, saved.ItemID);
        }
    } else {
        Engine::Log::Error("Inventory {}: slot {} could not be read ({}); it is kept as it was.", inventory, slot, error);
    }
    // Both failures above meet here. The original type and text are stored untouched for the next
    // save to write out again.
    if (!item) {
        auto unknown = std::make_shared<UnknownItem>();
        unknown->ItemID = saved.ItemID;
        unknown->itemName = saved.ItemID;
        unknown->savedType = type;
        unknown->savedInstance = text;
        item = std::move(unknown);
    }
    // Taken as saved, even above MaxStack; CanAdd and AddItem allow for such stacks.
    item->Quantity = quantity;
    return item;
}

}  // namespace

// A negative slot count gives an inventory with no slots.
Inventory::Inventory(std::string name, std::string playerId, int slots)
    : name_(std::move(name)), playerId_(std::move(playerId)), slots_(static_cast<std::size_t>(std::max(slots, 0))) {}

// An index out of range reads as an empty slot, which lets callers use one null check for both.
// The returned pointer keeps the stack alive even after its slot is cleared.
std::shared_ptr<InventoryItem> Inventory::At(int index) const {
    if (index < 0 || index >= slotCount()) return nullptr;
    return slots_[static_cast<std::size_t>(index)];
}

void Inventory::NotifyChanged() const { InventoryEvents::OnContentChanged.Invoke(name_); }

// With a capacity of 10, one matching stack of 7 and one free slot, the room is 3 + 10 = 13, so 12
// fit and 14 do not.
bool Inventory::CanAdd(const InventoryItem& item, int quantity) const {
    if (quantity <= 0) return false;
    const int capacity = Capacity(item);
    long room = 0;
    for (const auto& slot : slots_) {
        if (!slot)
            room += capacity;
        else if (Stackable(*slot, item))
            room += std::max(0, capacity - slot->Quantity);
        if (room >= quantity) return true;
    }
    return false;
}

// The check up front makes the add all or nothing: past it, the two passes below are sure to place
// everything.
bool Inventory::AddItem(const InventoryItem& item, int quantity) {
    if (!CanAdd(item, quantity)) return false;
    const int capacity = Capacity(item);
    int left = quantity;
    // Existing stacks are topped up before a free slot is used. Adding 12 at a capacity of 10 to a
    // stack of 7 fills it with 3 and leaves 9 for the next pass.
    for (auto& slot : slots_)
        if (slot && left > 0 && Stackable(*slot, item)) {
            const int taken = std::min(left, std::max(0, capacity - slot->Quantity));
            slot->Quantity += taken;
            left -= taken;
        }
    for (auto& slot : slots_)
        if (!slot && left > 0) {
            // Each new stack is a separate copy, so the caller's item is never shared with a slot.
            slot = item.Copy();
            slot->Quantity = std::min(left, capacity);
            left -= slot->Quantity;
        }
    NotifyChanged();
    return true;
}

// No merging and no check of quantity or capacity: the stack goes in as it is.
bool Inventory::AddToFreeSlot(std::shared_ptr<InventoryItem> stack) {
    if (!stack) return false;
    for (auto& slot : slots_)
        if (!slot) {
            slot = std::move(stack);
            NotifyChanged();
            return true;
        }
    return false;
}

// Exact, unlike RemoveItem: asking for more than the slot holds changes nothing.
bool Inventory::RemoveAt(int index, int quantity) {
    std::shared_ptr<InventoryItem> slot = At(index);
    if (!slot || quantity <= 0 || slot->Quantity < quantity) return false;
    slot->Quantity -= quantity;
    if (slot->Quantity == 0) slots_[static_cast<std::size_t>(index)].reset();
    NotifyChanged();
    return true;
}

void Inventory::ClearSlot(int index) {
    if (!At(index)) return;
    slots_[static_cast<std::size_t>(index)].reset();
    NotifyChanged();
}

// Takes what it can and returns the amount. From stacks of 4 and 5, asking for 6 empties the
// first, leaves 3 in the second and returns 6; asking for 12 would return 9.
int Inventory::RemoveItem(const std::string& itemId, int quantity) {
    int taken = 0;
    for (auto& slot : slots_) {
        if (taken >= quantity) break;
        // An UnknownItem is passed over even when its id matches.
        if (!slot || slot->ItemID != itemId || dynamic_cast<const UnknownItem*>(slot.get())) continue;
        const int t = std::min(quantity - taken, slot->Quantity);
        slot->Quantity -= t;
        taken += t;
        if (slot->Quantity <= 0) slot.reset();
    }
    if (taken > 0) NotifyChanged();
    return taken;
}

bool Inventory::MoveToFirstFree(int index, Inventory& target) {
    std::shared_ptr<InventoryItem> stack = At(index);
    if (!stack || &target == this) return false;
    // The target must accept the stack before this slot lets go of it, or a full target would lose
    // it. The object itself moves, so pointers to it stay good.
    if (!target.AddToFreeSlot(stack)) return false;
    ClearSlot(index);
    return true;
}

// An occupied slot is refused, not overwritten.
bool Inventory::PutAt(int index, std::shared_ptr<InventoryItem> stack) {
    if (!stack || index < 0 || index >= slotCount() || slots_[static_cast<std::size_t>(index)]) return false;
    slots_[static_cast<std::size_t>(index)] = std::move(stack);
    NotifyChanged();
    return true;
}

// Closes the gaps as well as sorting: the stacks end up at the front and the free slots behind
// them. The comparison must be a strict ordering, as std::sort requires, and stacks it ranks equal
// may change places.
void Inventory::Arrange(const std::function<bool(const InventoryItem&, const InventoryItem&)>& before) {
    std::vector<std::shared_ptr<InventoryItem>> filled;
    for (auto& slot : slots_)
        if (slot) filled.push_back(std::move(slot));
    std::sort(filled.begin(), filled.end(), [&before](const auto& a, const auto& b) { return before(*a, *b); });
    std::fill(slots_.begin(), slots_.end(), nullptr);
    std::move(filled.begin(), filled.end(), slots_.begin());
    NotifyChanged();
}

int Inventory::QuantityOf(const std::string& itemId) const {
    int total = 0;
    for (const auto& slot : slots_)
        if (slot && slot->ItemID == itemId) total += slot->Quantity;
    return total;
}

int Inventory::FilledSlots() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s != nullptr; }));
}

int Inventory::FindInstance(const std::string& instanceId) const {
    // Plain stacks all have an empty instance id, so a search for one would otherwise return the
    // first of them.
    if (instanceId.empty()) return -1;
    for (int i = 0; i < slotCount(); ++i)
        if (slots_[static_cast<std::size_t>(i)] && slots_[static_cast<std::size_t>(i)]->InstanceID == instanceId) return i;
    return -1;
}

// The stacks set aside are dropped too, or the next save would bring them back.
void Inventory::Reset(int slots) {
    slots_.assign(static_cast<std::size_t>(std::max(slots, 0)), nullptr);
    aside_.clear();
    NotifyChanged();
}

SerializedInventory Inventory::Serialize() const {
    SerializedInventory out;
    SerializeInto(out);
    return out;
}

namespace {
// SavedItem's text, without copying the ids into one.
void WriteSavedItem(const InventoryItem& slot, std::string& out) {
    // Anything that is not an InventoryUnit is written as not carriable.
    const auto* unit = dynamic_cast<const InventoryUnit*>(&slot);
    out.reserve(slot.ItemID.size() + slot.InstanceID.size() + 80);  // the ids and the names around them
    Engine::JsonWriter item(out);
    item.BeginObject();
    item.Key("ItemID");
    item.String(slot.ItemID);
    item.Key("InstanceID");
    item.String(slot.InstanceID);
    item.Key("itemClass");
    item.Int(static_cast<int>(slot.itemClass));
    item.Key("canBeCarriedInBag");
    item.Bool(unit && unit->canBeCarriedInBag);
    item.EndObject();
}
}  // namespace

// Slots come first, then the stacks set aside: 40 slots and 2 aside give 42 entries, with the last
// two at 40 and 41. Fill finds those beyond its slots and tries again to place them. The row count
// rounds up, so 100 slots make (100 + 7) / 8 = 13 rows.
void Inventory::SerializeInto(SerializedInventory& out) const {
    out.NumberOfColumns = kColumns;
    out.NumberOfRows = (slotCount() + kColumns - 1) / kColumns;
    out.InventoryName = name_;
    out.InventoryType = 0;
    out.DrawContentInInspector = false;
    const std::size_t n = slots_.size() + aside_.size();
    // Resized, not rebuilt: each entry's text is written into the room it had.
    out.ContentType.resize(n);
    out.ContentInstance.resize(n);
    out.ContentQuantity.resize(n);
    std::size_t i = 0;
    for (const auto& slot : slots_) {
        if (!slot) {
            out.ContentType[i].clear();
            out.ContentInstance[i].clear();
            out.ContentQuantity[i] = 0;
        } else if (const auto* unknown = dynamic_cast<const UnknownItem*>(slot.get())) {
            out.ContentType[i] = unknown->savedType;
            out.ContentInstance[i] = unknown->savedInstance;
            out.ContentQuantity[i] = unknown->Quantity;
        } else {
            out.ContentType[i] = slot->TypeName();
            WriteSavedItem(*slot, out.ContentInstance[i]);
            out.ContentQuantity[i] = slot->Quantity;
        }
        ++i;
    }
    for (const Aside& kept : aside_) {
        out.ContentType[i] = kept.type;
        out.ContentInstance[i] = kept.instance;
        out.ContentQuantity[i] = kept.quantity;
        ++i;
    }
}

// Replaces the whole content, including what was set aside. The three lists are matched by index,
// and entries beyond the shortest one are ignored.
void Inventory::Fill(const SerializedInventory& saved) {
    std::fill(slots_.begin(), slots_.end(), nullptr);
    aside_.clear();
    const std::size_t n = std::min({saved.ContentType.size(), saved.ContentInstance.size(), saved.ContentQuantity.size()});
    std::vector<std::size_t> homeless;
    for (std::size_t i = 0; i < n; ++i) {
        // This is how an empty slot is saved, so it passes without a warning.
        if (saved.ContentType[i].empty() && saved.ContentInstance[i].empty()) continue;
        const int quantity = saved.ContentQuantity[i];
        if (quantity <= 0) {
            Engine::Log::Warning("Inventory {}: slot {} holds a stack of {}; it is left empty.", name_, i, quantity);
            continue;
        }
        if (i < slots_.size())
            slots_[i] = Restore(name_, i, saved.ContentType[i], saved.ContentInstance[i], quantity);
        else
            homeless.push_back(i);
    }
    // Stacks saved past the last slot take the first free ones. With 40 slots, a stack saved at 40
    // moves to slot 3 if that is the first one empty.
    for (std::size_t i : homeless) {
        auto stack = Restore(name_, i, saved.ContentType[i], saved.ContentInstance[i], saved.ContentQuantity[i]);
        auto free = std::find(slots_.begin(), slots_.end(), nullptr);
        if (free != slots_.end()) {
            *free = std::move(stack);
        } else {
            Engine::Log::Error("Inventory {}: saved slot {} finds no room; it is kept for the next save.", name_, i);
            // The saved strings are kept, not the restored stack, so the next save repeats them
            // exactly.
            aside_.push_back({saved.ContentType[i], saved.ContentInstance[i], saved.ContentQuantity[i]});
        }
    }
    NotifyChanged();
}

std::string Inventory::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

// Must stay in step with SerializeInto, since Fill reads what either produces. The three arrays
// need the same order and length, because an entry's type, text and quantity are joined only by
// position.
void Inventory::OnSaveInto(std::string& out) {
    // Serialize's layout, field by field, without its lists of strings.
    Engine::JsonWriter w(out);
    w.BeginObject();
    w.Key("NumberOfRows");
    w.Int((slotCount() + kColumns - 1) / kColumns);
    w.Key("NumberOfColumns");
    w.Int(kColumns);
    w.Key("InventoryName");
    w.String(name_);
    w.Key("InventoryType");
    w.Int(0);
    w.Key("DrawContentInInspector");
    w.Bool(false);
    w.Key("ContentType");
    w.BeginArray();
    for (const auto& slot : slots_) {
        if (!slot)
            w.String({});
        else if (const auto* unknown = dynamic_cast<const UnknownItem*>(slot.get()))
            w.String(unknown->savedType);
        else
            w.String(slot->TypeName());
    }
    for (const Aside& kept : aside_) w.String(kept.type);
    w.EndArray();
    w.Key("ContentInstance");
    w.BeginArray();
    for (const auto& slot : slots_) {
        if (!slot) {
            w.String({});
        } else if (const auto* unknown = dynamic_cast<const UnknownItem*>(slot.get())) {
            w.String(unknown->savedInstance);
        } else {
            // Each item is JSON text stored as a string inside the outer JSON. itemText_ is a
            // scratch member reused from slot to slot.
            WriteSavedItem(*slot, itemText_);
            w.String(itemText_);
        }
    }
    for (const Aside& kept : aside_) w.String(kept.instance);
    w.EndArray();
    w.Key("ContentQuantity");
    w.BeginArray();
    for (const auto& slot : slots_) w.Int(slot ? slot->Quantity : 0);
    for (const Aside& kept : aside_) w.Int(kept.quantity);
    w.EndArray();
    w.EndObject();
}

// Text that cannot be read changes nothing and raises no OnLoaded. Otherwise Fill announces the
// new content before OnLoaded goes out, so content listeners run before soul binders have their
// affixes back.
void Inventory::OnLoad(const std::string& text) {
    SerializedInventory saved;
    std::string error;
    if (!Engine::FromJsonText(text, saved, &error)) {
        Engine::Log::Error("Inventory {} could not be restored ({}); it keeps what it holds.", name_, error);
        return;
    }
    Fill(saved);
    InventoryEvents::OnLoaded.Invoke(name_);
}

}  // namespace Duskreach::Items
