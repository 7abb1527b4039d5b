/*
 * Shows one soul binder in a slot and keeps the slot's chosen mark in step with the current
 * selection. Selecting a slot does not mark it directly: it raises a static event carrying the
 * binder, and the handler that OnEnable subscribes then sets or clears the mark in each listening
 * slot.
 */
#include "items/soulbinder_slot_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "items/soul_binder.h"

namespace Duskreach::Items {

namespace {
// Slots are dark: the rarity shows as a deep tint under the white text.
constexpr Engine::Color kEmptyColour{0.2f, 0.19f, 0.3f, 1.f};
// A channel of 0.8 becomes 0.36; alpha is forced to 1, whatever the rarity colour holds.
Engine::Color Tint(Engine::Color c) { return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1.f}; }
}  // namespace

using Foundation::GameStaticEvents;

void SoulbinderSlotUI::DisplaySoulbinder(std::shared_ptr<SoulBinder> binder) {
    soulBinder_ = std::move(binder);
    if (!soulBinder_) {
        object().SetActive(false);
        return;
    }
    object().SetActive(true);
    if (Engine::Text* t = label.get())
        t->SetText(soulBinder_->Soulbinded() ? "<color=#FFE92B>" + soulBinder_->DisplayName() + "</color>" : soulBinder_->DisplayName());
    if (Engine::Image* f = frame.get()) f->SetColor(Tint(Foundation::GetRarityColor(soulBinder_->itemRarity)));
    // A newly shown binder starts unmarked until the next selection event.
    if (Engine::Object* s = selected.get()) s->SetActive(false);
}

void SoulbinderSlotUI::SelectSoulbinder() {
    if (soulBinder_) GameStaticEvents::InvokeSoulbinderSelectedEvent(Engine::Handle<SoulBinder>(soulBinder_.get()));
}

// Compares InstanceID instead of pointers. An empty id matches nothing, so binders without ids are
// not marked together, and a null handle clears the mark.
void SoulbinderSlotUI::StaticEvents_OnSoulbinderSelected(Engine::Handle<SoulBinder> binder) {
    const SoulBinder* b = binder.get();
    if (Engine::Object* s = selected.get())
        s->SetActive(b && soulBinder_ && !soulBinder_->InstanceID.empty() && b->InstanceID == soulBinder_->InstanceID);
}

void SoulbinderSlotUI::OnEnable() {
    Keep(GameStaticEvents::OnSoulbinderSelected.Subscribe(this, &SoulbinderSlotUI::StaticEvents_OnSoulbinderSelected));
}

}  // namespace Duskreach::Items
