/*
 * Turns an item into an icon colour from its class and a frame colour from its rarity. The
 * overloads narrow the item down from stack to unit to gear, binder or default, and they all meet
 * in the one that takes a colour and a rarity, which writes to the two images.
 */
#include "ui/item_slot_ui.h"

#include "foundation/resources/resource_lookups.h"
#include "items/equipable_gear.h"
#include "items/inventory_unit.h"
#include "items/soul_binder.h"

namespace Duskreach::UI {

Engine::Color ItemSlotUI::IconColor(const Items::InventoryItem& item) {
    static const Engine::Color palette[] = {
        {0.75f, 0.75f, 0.8f, 1.f}, {0.55f, 0.6f, 0.7f, 1.f},  {0.85f, 0.45f, 0.3f, 1.f}, {0.9f, 0.8f, 0.35f, 1.f},
        {0.6f, 0.45f, 0.3f, 1.f},  {0.7f, 0.5f, 0.85f, 1.f},  {0.4f, 0.7f, 0.8f, 1.f},   {0.95f, 0.6f, 0.75f, 1.f},
        {0.6f, 0.6f, 0.6f, 1.f},   {0.9f, 0.3f, 0.35f, 1.f},  {0.45f, 0.8f, 0.5f, 1.f},  {0.85f, 0.35f, 0.4f, 1.f},
    };
    const auto index = static_cast<std::size_t>(item.itemClass);
    // The palette follows the numeric order of the item classes, so a class inserted in the middle
    // shifts the colours after it. Values past the 12 entries wrap: 13 shares the colour of 1.
    return palette[index % std::size(palette)];
}

void ItemSlotUI::SetItemUI(const Items::InventoryUnit* item) {
    // Null keeps the previous item on show; emptying the slot takes Clear().
    if (!item) return;
    if (const auto* gear = dynamic_cast<const Items::EquipableGear*>(item)) SetGear(*gear);
    else if (const auto* binder = dynamic_cast<const Items::SoulBinder*>(item)) SetSoulBinder(*binder);
    else SetDefault(*item);
}

void ItemSlotUI::SetItemUI(const Items::InventoryItem* item) {
    if (!item) return;
    if (const auto* unit = dynamic_cast<const Items::InventoryUnit*>(item)) return SetItemUI(unit);
    SetItemUI(IconColor(*item), Gear::Rarity::Common);
}

void ItemSlotUI::SetItemUI(Engine::Color iconColor, Gear::Rarity rarity) {
    if (Engine::Image* i = icon.get()) {
        i->SetColor(iconColor);
        // Clear() switches the icon off, so a slot used again has to switch it back on.
        i->SetEnabled(true);
    }
    if (Engine::Image* f = frame.get()) f->SetColor(Foundation::GetRarityColor(rarity));
}

void ItemSlotUI::SetDefault(const Items::InventoryUnit& item) { SetItemUI(IconColor(item), item.itemRarity); }

// Gear and binders have no material of their own to show; their class colour does.
void ItemSlotUI::SetGear(const Items::EquipableGear& gear) { SetDefault(gear); }

void ItemSlotUI::SetSoulBinder(const Items::SoulBinder& binder) { SetDefault(binder); }

void ItemSlotUI::Clear() {
    if (Engine::Image* i = icon.get()) i->SetEnabled(false);
    if (Engine::Image* f = frame.get()) f->SetColor(Engine::Color::White());
}

}  // namespace Duskreach::UI
