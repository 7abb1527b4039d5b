/*
 * Draws one gear piece in a slot and keeps only its guid, not a pointer to it. Display and Clear
 * fill and empty the slot, a click looks the piece up again and announces it through an event, and
 * the handlers for selection and level-up events keep the mark and the badge current. The selected
 * and overlay objects hold their own state: isSelected and atCap simply read whether they are
 * active.
 */
#include "items/gear_slot_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/ui_action_type.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/town_payments.h"

namespace Duskreach::Items {

namespace {
// Slots are dark: the rarity shows as a deep tint under the white text.
constexpr Engine::Color kEmptyColour{0.2f, 0.19f, 0.3f, 1.f};
// Scales the colour to 45 percent and forces full opacity, so a channel of 1 becomes 0.45.
Engine::Color Tint(Engine::Color c) { return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1.f}; }
}  // namespace

using Foundation::GameStaticEvents;

namespace {
// Switches the object only when its state differs, so repeated refreshes cause no needless
// activation.
void Show(const Engine::Handle<Engine::Object>& o, bool shown) {
    if (Engine::Object* x = o.get(); x && x->activeSelf() != shown) x->SetActive(shown);
}
}  // namespace

void GearSlotUI::SetLevel(int shown, bool broken) {
    if (Engine::Text* t = currentLevel.get()) {
        t->SetText("Lv " + std::to_string(shown));
        // Clear switches the badge object off, so a slot that is filled again has to switch it
        // back on.
        if (!t->object().activeSelf()) t->object().SetActive(true);
    }
    // The level shown is GearLevel plus one, so an unbroken piece gets the overlay from GearLevel
    // 79, shown as 80. Once its limit is broken, the overlay waits until 99 is shown.
    Show(overlay, broken ? shown >= 99 : shown >= 80);
}

void GearSlotUI::Display(const Gear::GearInstance& instance) {
    gearInstanceGuid_ = instance.gearInstanceGuid;
    const std::string id = instance.gear ? instance.gear->itemId : std::string();
    if (Engine::Text* t = itemName.get()) t->SetText(TownPayments::GearName(id));
    if (Engine::Image* f = frame.get()) f->SetColor(Tint(Foundation::GetRarityColor(instance.rarity())));
    SetLevel(instance.GearLevel + 1, instance.isLevelLimitBroken);
    // A newly filled slot starts unmarked; the mark returns with the next selection event that
    // names this guid.
    Show(selected, false);
    if (!object().activeSelf()) object().SetActive(true);
}

void GearSlotUI::Clear() {
    // An empty guid makes OnClick do nothing and CompareId match nothing, so a cleared slot
    // ignores clicks and events even though its object stays active.
    gearInstanceGuid_.clear();
    if (Engine::Text* t = itemName.get()) t->SetText("");
    if (Engine::Image* f = frame.get()) f->SetColor(kEmptyColour);
    if (Engine::Text* t = currentLevel.get()) {
        t->SetText("");
        t->object().SetActive(false);
    }
    Show(selected, false);
    Show(overlay, false);
}

bool GearSlotUI::isSelected() const {
    const Engine::Object* s = selected.get();
    return s && s->activeSelf();
}

bool GearSlotUI::atCap() const {
    const Engine::Object* o = overlay.get();
    return o && o->activeSelf();
}

void GearSlotUI::OnClick() {
    if (gearInstanceGuid_.empty()) return;
    auto* gear = Gear::GearingManager::TryInstance();
    if (!gear) return;
    // The pointer passed on refers to the entry in acquiredGears, so listeners work on the owned
    // piece itself. A guid that is no longer there raises nothing.
    auto it = gear->acquiredGears.find(gearInstanceGuid_);
    if (it == gear->acquiredGears.end()) return;
    GameStaticEvents::InvokeGearInstanceSelectedEvent(&it->second, -1);
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Select);
}

void GearSlotUI::StaticEvents_OnGearInstanceSelected(Gear::GearInstance* instance, int) {
    if (!instance) return;
    // Every slot compares the guid for itself, so choosing one piece also removes the mark from
    // the others.
    Show(selected, CompareId(instance->gearInstanceGuid));
}

void GearSlotUI::StaticEvents_OnGearLevelUp(const std::string& gearGuid, int) {
    if (!CompareId(gearGuid)) return;
    auto* gear = Gear::GearingManager::TryInstance();
    if (!gear) return;
    // The level is read from the manager's entry rather than from the event's argument, together
    // with the broken flag that the overlay rule needs.
    if (auto it = gear->acquiredGears.find(gearGuid); it != gear->acquiredGears.end())
        SetLevel(it->second.GearLevel + 1, it->second.isLevelLimitBroken);
}

void GearSlotUI::OnEnable() {
    Keep(GameStaticEvents::OnGearInstanceSelected.Subscribe(this, &GearSlotUI::StaticEvents_OnGearInstanceSelected));
    Keep(GameStaticEvents::OnGearLevelUp.Subscribe(this, &GearSlotUI::StaticEvents_OnGearLevelUp));
}

}  // namespace Duskreach::Items
