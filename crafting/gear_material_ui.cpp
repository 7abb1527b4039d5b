/*
 * Fills and resets one gear slot in either of two roles. A grid slot goes through Display, which
 * stores the piece's instance id. A requirement slot goes through DisplayRequirements, then moves
 * between GearSelected and GearUnselected as a piece is chosen or dropped. OnClick turns the
 * stored id back into an owned piece and raises it as an event.
 */
#include "crafting/gear_material_ui.h"

#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/items.h"
#include "items/town_payments.h"

namespace Duskreach::Crafting {

namespace {
template <class T>
void SetShown(const Engine::Handle<T>& part, bool shown) {
    // An unset part is skipped, and SetActive runs only when the state really changes.
    if (T* p = part.get(); p && p->object().activeSelf() != shown) p->object().SetActive(shown);
}
}  // namespace

void GearMaterialUI::ShowGear(const Items::EquipableGear& gear) {
    SetItemUI(&gear);
    if (Engine::Text* t = gearMaterialName.get()) t->SetText(Items::TownPayments::GearName(gear.ItemID));
}

void GearMaterialUI::Display(const Gear::GearInstance& instance, int index) {
    _instanceId = instance.gearInstanceGuid;
    if (index >= 0) _index = index;
    if (instance.gear)
        if (const auto gear = Items::Items::TryGetGear(instance.gear->itemId)) ShowGear(*gear);
    SetShown(overlay, false);
    SetShown(requiredText, false);
}

void GearMaterialUI::DisplayRequirements(const Items::EquipableGear* gear, int index) {
    if (!gear) {
        object().SetActive(false);
        return;
    }
    if (index >= 0) _index = index;
    _gearId = gear->ItemID;
    ShowGear(*gear);
    // Drops an earlier piece's id and resets the count before the slot is switched on, so it
    // appears already empty.
    GearUnselected();
    object().SetActive(true);
}

void GearMaterialUI::GearUnselected() {
    _index = -1;
    SetShown(overlay, true);
    SetShown(requiredText, true);
    if (Engine::Text* t = requiredText.get()) t->SetText("0/1");
    _instanceId.clear();
}

void GearMaterialUI::GearSelected(const Gear::GearInstance& instance, int index) {
    if (index >= 0) _index = index;
    SetShown(overlay, false);
    SetShown(requiredText, true);
    if (Engine::Text* t = requiredText.get()) t->SetText("1/1");
    _instanceId = instance.gearInstanceGuid;
}

void GearMaterialUI::Clear(bool all) {
    ItemSlotUI::Clear();
    if (Engine::Text* t = gearMaterialName.get()) t->SetText("");
    _gearId.clear();
    SetShown(overlay, false);
    SetShown(requiredText, false);
    // Clear(false) keeps the instance id, so OnClick can still raise the piece; the gear id goes
    // either way.
    if (all) {
        _instanceId.clear();
        _index = -1;
    }
}

void GearMaterialUI::OnClick() {
    if (_instanceId.empty()) return;
    Gear::GearingManager* gear = Gear::GearingManager::TryInstance();
    if (!gear) return;
    auto it = gear->acquiredGears.find(_instanceId);
    // The event points into acquiredGears itself, so a listener must not use the pointer once that
    // entry is erased.
    if (it != gear->acquiredGears.end()) Foundation::GameStaticEvents::InvokeGearInstanceSelectedEvent(&it->second, _index);
}

}  // namespace Duskreach::Crafting
