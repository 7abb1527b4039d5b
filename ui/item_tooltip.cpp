/*
 * Fills and fades an item panel in answer to inventory events. A selection runs through
 * DisplayItemDetails, which either hides the panel or writes the fields, at once or after a delay,
 * and then fades it in; drop, close and move events fade it out. hidden_ records which way the
 * panel last went, so a repeated show or hide starts no second fade. BuildItemTooltip assembles
 * the widgets that the handles point to.
 */
#include "ui/item_tooltip.h"

#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/localization.h"
#include "foundation/shared/utils.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_item.h"
#include "items/inventory_unit.h"
#include "items/soul_binder.h"

#include <fmt/format.h>

namespace Duskreach::UI {

using Items::InventoryEvents;

void ItemTooltip::OnEnable() {
    listening_ += InventoryEvents::OnSelected.Subscribe([this](Engine::Handle<Items::InventoryItem> item, const std::string&, int) {
        const Items::InventoryItem* stack = item.get();
        // Set before DisplayItemDetails, since that call may end in HideTooltip, which clears the
        // id again: with hideOnEmptySlot set, a gear stack the panel declines leaves no selected
        // id behind.
        selectedItemId_ = stack ? stack->ItemID : "";
        DisplayItemDetails(stack, 0.f);
    });
    listening_ += InventoryEvents::OnOpened.Subscribe([this](const std::string&) {
        if (Engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.f;
        hidden_ = true;
    });
    for (auto* other : {&InventoryEvents::OnDropped, &InventoryEvents::OnClosed, &InventoryEvents::OnMoved})
        listening_ += other->Subscribe([this](const std::string&) { HideTooltip(); });
}

void ItemTooltip::OnDisable() {
    listening_ = {};
    HideTooltip();
}

void ItemTooltip::OnStart() {
    Engine::CanvasGroup* g = canvasGroup.get();
    if (g && hideOnStart) g->alpha = 0.f;
    // hidden_ must agree with the alpha on screen: a panel left visible at start counts as shown,
    // so the first HideTooltip really fades it. Without a canvas group it counts as hidden.
    hidden_ = !g || g->alpha == 0.f;
}

void ItemTooltip::DisplayItemDetails(const Items::InventoryItem* item, float initialDelay) {
    // A fill still waiting from an earlier call would overwrite this newer choice, so it is
    // stopped first, even when the panel is about to hide.
    delay_.Kill();
    // Gear counts as an empty slot unless displayGear is set. With hideOnEmptySlot off, such a
    // stack ends in ClearFields and the panel's visibility is left as it is.
    const bool empty = !item || (item->IsGear() && !displayGear);
    if (empty && hideOnEmptySlot) {
        HideTooltip();
        return;
    }
    // The delayed routine may outlive the caller's stack, so it shares ownership of a copy instead
    // of keeping the raw pointer.
    std::shared_ptr<Items::InventoryItem> copy = item ? item->Copy() : nullptr;
    if (empty) copy = nullptr;
    if (initialDelay <= 0.f) {
        if (copy) Fill(*copy);
        else ClearFields();
    } else {
        delay_ = Engine::Routines::Start(*this, AfterDelay(this, initialDelay, copy), {.segment = Engine::RoutineSegment::Unscaled});
    }
    if (!empty && hideOnEmptySlot) ShowTooltip();
}

Engine::Routine ItemTooltip::AfterDelay(Engine::Handle<ItemTooltip> self, float delay, std::shared_ptr<Items::InventoryItem> item) {
    co_await Engine::WaitUnscaledSeconds(delay);
    // The tooltip may have been destroyed during the wait, so the handle is resolved here instead
    // of a this pointer being kept across the suspension.
    ItemTooltip* s = self.get();
    if (!s) co_return;
    if (item) s->Fill(*item);
    else s->ClearFields();
}

void ItemTooltip::ClearFields() {
    if (ItemSlotUI* icon = slot.get()) icon->Clear();
    for (const Engine::Handle<Engine::Text>& t : {itemName, itemQuantity, itemRarity, itemDescription, warehouseQty})
        if (Engine::Text* text = t.get()) text->SetText("");
    if (Engine::Object* o = sparkles.get()) o->SetActive(false);
}

void ItemTooltip::Fill(const Items::InventoryItem& item) {
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(&item);
    const Gear::Rarity rarity = unit ? unit->itemRarity : Gear::Rarity::Common;
    std::string description;
    // Tested before the plain unit branch, because a SoulBinder is also an InventoryUnit and would
    // otherwise get the key-based description.
    if (const auto* binder = dynamic_cast<const Items::SoulBinder*>(&item)) {
        description = binder->GetDescription();
        std::optional<Gear::GearBonusInstance> affix;
        const Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
        // The binder's own record names its affix; only that line is shown then.
        if (inventories && inventories->SearchSoulbindedAffix(binder->InstanceID, affix) && affix) {
            Items::SoulBinder shown(*binder);
            shown.BindAffix(affix);
            // The bound description must begin with the plain one and a line break for this cut to
            // work: with a plain text of 8 characters, plain.size() is 9 and the affix line starts
            // at index 9. The affix is bound on a copy, so the item itself stays unchanged.
            const std::string plain = binder->InventoryUnit::GetDescription() + "\n";
            description = shown.GetDescription().substr(plain.size());
        }
    } else if (unit) {
        description = unit->descriptionKey.entry.empty() ? unit->itemName
                                                          : Engine::Localization::GetString(unit->descriptionKey.table, unit->descriptionKey.entry);
    } else {
        description = item.itemName;
    }
    if (ItemSlotUI* icon = slot.get()) icon->SetItemUI(&item);
    if (Engine::Text* t = itemName.get()) t->SetText(unit ? unit->DisplayName() : item.itemName);
    if (Engine::Text* t = itemQuantity.get()) t->SetText(fmt::format("Qty {}", item.Quantity));
    if (Engine::Text* t = itemRarity.get())
        t->SetText(Foundation::Utils::Localized(Engine::EnumNames<Gear::Rarity>::names[static_cast<int>(rarity)], "Table_Rarity"));
    if (Engine::Text* t = itemDescription.get()) t->SetText(description);
    if (Engine::Text* t = warehouseQty.get())
        if (Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance())
            t->SetText(fmt::format("{}: {}", Engine::Localization::GetString("UI_Strings", "Warehouse"), inventories->QuantityInWarehouse(item.ItemID)));
    // Relies on the enumerators rising with rarity: Epic itself gets no sparkles, what ranks above
    // it does.
    if (Engine::Object* o = sparkles.get()) o->SetActive(rarity > Gear::Rarity::Epic);
}

void ItemTooltip::ShowTooltip() {
    if (!hidden_) return;
    hidden_ = false;
    Engine::CanvasGroup* g = canvasGroup.get();
    if (!g) return;
    g->interactable = true;
    g->blocksRaycasts = true;
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(canvasGroup, kFadeSeconds, 1.f, -1.f, true),
                                    {.segment = Engine::RoutineSegment::Unscaled});
}

void ItemTooltip::HideTooltip() {
    // Cleared ahead of the early return, so a hide request forgets the selection even when the
    // panel is already hidden.
    selectedItemId_.clear();
    if (hidden_) return;
    hidden_ = true;
    Engine::CanvasGroup* g = canvasGroup.get();
    if (!g) return;
    // Input is cut at the start of the fade-out, so the fading panel no longer takes clicks.
    g->interactable = false;
    g->blocksRaycasts = false;
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(canvasGroup, kFadeSeconds, 0.f, -1.f, true),
                                    {.segment = Engine::RoutineSegment::Unscaled});
}

ItemTooltip& BuildItemTooltip(Engine::Object& parent, Engine::Vec2 at) {
    using Engine::RectTransform;
    Engine::World& world = parent.world();
    Engine::Image& panel = Engine::CreatePanel(parent, "ItemTooltip", RectTransform::At({0.5f, 0.5f}, at, {380.f, 600.f}),
                                               {0.12f, 0.11f, 0.19f, 0.98f});
    Engine::Object& o = panel.object();
    ItemTooltip& tooltip = o.AddComponent<ItemTooltip>();
    // Starts transparent and deaf to input, which matches the initial hidden_ = true; ShowTooltip
    // reverses both.
    tooltip.canvasGroup = &o.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
    Engine::Object& icon = world.CreateObject("Slot", &o);
    icon.AddComponent<RectTransform>(RectTransform::At({0.5f, 1.f}, {0.f, -80.f}, {110.f, 110.f}));
    ItemSlotUI& slot = icon.AddComponent<ItemSlotUI>();
    Engine::Object& frame = world.CreateObject("Frame", &icon);
    frame.AddComponent<RectTransform>(RectTransform::Stretch());
    slot.frame = &frame.AddComponent<Engine::Image>(Engine::ImageDef{.raycastTarget = false});
    Engine::Object& inner = world.CreateObject("Icon", &frame);
    inner.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f}));
    slot.icon = &inner.AddComponent<Engine::Image>(Engine::ImageDef{.raycastTarget = false});
    tooltip.slot = &slot;
    tooltip.sparkles = &Engine::CreateLabel(icon, "Sparkles", RectTransform::At({1.f, 1.f}, {0.f, 0.f}, {40.f, 40.f}),
                                            {.text = "*", .fontSize = 40.f, .color = {1.f, 0.9f, 0.4f, 1.f}}).object();
    auto line = [&](const char* name, float y, float height, float size) {
        return &Engine::CreateLabel(o, name, RectTransform::At({0.5f, 1.f}, {0.f, y}, {340.f, height}), {.fontSize = size});
    };
    tooltip.itemName = line("Name", -170.f, 50.f, 30.f);
    tooltip.itemRarity = line("Rarity", -210.f, 36.f, 24.f);
    tooltip.itemQuantity = line("Quantity", -245.f, 36.f, 24.f);
    tooltip.warehouseQty = line("Warehouse", -280.f, 36.f, 22.f);
    tooltip.itemDescription = line("Description", -420.f, 220.f, 22.f);
    return tooltip;
}

}  // namespace Duskreach::UI
