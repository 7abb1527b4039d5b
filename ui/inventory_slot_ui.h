#pragma once
// The look of one inventory slot: its borders in the item's rarity colour, the icon's special
// material (soul-bound binders, gear with a material of its own, blueprints) and a mark on
// wish-listed crafting materials. It follows every inventory change, one frame late so that the
// inventory has settled the slot first.
#include "engine/canvas/image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Items {
class InventoryItem;
class InventoryUnit;
}  // namespace Duskreach::Items

namespace Duskreach::Engine {
class Button;
}

namespace Duskreach::UI {

class InventorySlotUI : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::Image>> borders;
    Engine::Color defaultColor{0.35f, 0.35f, 0.42f, 1.f};
    // May be absent.
    Engine::ObjectHandle wishlisted;
    Engine::Handle<Engine::Image> icon;
    // The item the slot holds now; none for an empty slot.
    std::function<const Items::InventoryItem*()> slotItem;

    // Refreshes one frame later, with the changed item when there is one.
    void OnSlotChanged(const Items::InventoryItem* eventItem);
    void Refresh(const Items::InventoryItem* eventItem);

    // The special material of a unit's icon; empty for the plain look.
    static std::string IconMaterial(const Items::InventoryUnit& unit);

protected:
    void OnEnable() override;

private:
    Engine::RoutineHandle pending_;
};

// Gives a slot button its four border strips, its wish-list mark and its look.
InventorySlotUI& AddSlotLook(Engine::Button& button);

}  // namespace Duskreach::UI
