/*
 * Shows one catalyst stack in a slot and reports its choice through events. Both Display overloads
 * go through Show, which sets name, tint and count, while ModifyQuantity rewrites the number
 * alone. The number shown can therefore differ from the stack's own Quantity, which is not changed
 * here. Text and image handles are optional and skipped when unset.
 */
#include "items/refiner_slot_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/ui_action_type.h"
#include "items/gear_catalyst.h"

namespace Duskreach::Items {

namespace {
// Slots are dark: the rarity shows as a deep tint under the white text.
constexpr Engine::Color kEmptyColour{0.2f, 0.19f, 0.3f, 1.f};
// A channel of 0.8 becomes 0.36; alpha is set to 1 whatever the input has.
Engine::Color Tint(Engine::Color c) { return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1.f}; }
}  // namespace

using Foundation::GameStaticEvents;

void RefinerSlotUI::Show(const GearCatalyst& catalyst, int quantity) {
    if (Engine::Text* t = itemName.get()) t->SetText(catalyst.DisplayName());
    if (Engine::Image* f = frame.get()) f->SetColor(Tint(Foundation::GetRarityColor(catalyst.itemRarity)));
    ModifyQuantity(quantity);
}

// On null only the object is switched off: the earlier catalyst stays held and catalyst() still
// returns it.
void RefinerSlotUI::Display(std::shared_ptr<GearCatalyst> catalyst) {
    if (!catalyst) {
        object().SetActive(false);
        return;
    }
    catalyst_ = std::move(catalyst);
    Show(*catalyst_, catalyst_->Quantity);
    object().SetActive(true);
}

// Leaves the active state alone. Null drops the held stack but keeps the old look until Clear.
void RefinerSlotUI::Display(std::shared_ptr<GearCatalyst> catalyst, int quantity) {
    catalyst_ = std::move(catalyst);
    if (catalyst_) Show(*catalyst_, quantity);
}

void RefinerSlotUI::ModifyQuantity(int newQuantity) {
    if (Engine::Text* t = quantityText.get()) t->SetText(std::to_string(newQuantity));
}

void RefinerSlotUI::SetRemainingQuantity(const std::string& itemId, int quantityStaged) {
    // Slots holding another item ignore the call; a stack of 12 with 5 staged shows 7.
    if (catalyst_ && catalyst_->ItemID == itemId) ModifyQuantity(catalyst_->Quantity - quantityStaged);
}

void RefinerSlotUI::Clear() {
    if (Engine::Text* t = itemName.get()) t->SetText("");
    if (Engine::Text* t = quantityText.get()) t->SetText("");
    if (Engine::Image* f = frame.get()) f->SetColor(kEmptyColour);
}

void RefinerSlotUI::Reset() {
    if (catalyst_) Show(*catalyst_, catalyst_->Quantity);
}

void RefinerSlotUI::SelectCatalyst() {
    if (!catalyst_) return;
    GameStaticEvents::InvokeGearCatalystSelectedEvent(Engine::Handle<GearCatalyst>(catalyst_.get()), Engine::Handle<RefinerSlotUI>(this));
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Select);
}

std::string RefinerSlotUI::quantity() const {
    const Engine::Text* t = quantityText.get();
    return t ? t->text() : std::string();
}

}  // namespace Duskreach::Items
