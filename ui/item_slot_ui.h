#pragma once
// The slot every item screen shares: one item as an icon in a frame of its rarity's colour.
// There are no item pictures, so the icon is a shape coloured by the item's class and the
// frame carries the rarity. Recipe entries, material rows and shop offers build on it.
#include "engine/canvas/image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/rarity.h"

namespace Duskreach::Items {
class InventoryItem;
class InventoryUnit;
class EquipableGear;
class SoulBinder;
}  // namespace Duskreach::Items

namespace Duskreach::UI {

class ItemSlotUI : public Engine::Component {
public:
    Engine::Handle<Engine::Image> icon;
    Engine::Handle<Engine::Image> frame;

    // Nothing for none; gear, soul binders and the rest each go their own way.
    virtual void SetItemUI(const Items::InventoryUnit* item);
    // A stack of an inventory slot: a game item as above, anything else as a plain common item.
    virtual void SetItemUI(const Items::InventoryItem* item);
    virtual void SetItemUI(Engine::Color iconColor, Gear::Rarity rarity);
    virtual void SetDefault(const Items::InventoryUnit& item);
    virtual void SetGear(const Items::EquipableGear& gear);
    virtual void SetSoulBinder(const Items::SoulBinder& binder);
    // The empty look: no icon, a white frame.
    virtual void Clear();

    // The icon's colour for an item: one per item class.
    static Engine::Color IconColor(const Items::InventoryItem& item);
};

}  // namespace Duskreach::UI
