/*
 * Shows an entity's reactant and reagent as two icons, driven by its CombatEvents. Applied
 * elements spawn an icon, a reaction plays the flare on both, and a plain removal spins out
 * whichever icons are active. The flag isReactionDespawn_ links the last two, because a reaction
 * is followed by a removal event of its own.
 */
#include "combat/elements_displayer.h"

#include "combat/combat_events.h"
#include "combat/element.h"
#include "combat/element_holder.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void ElementsDisplayer::OnCreate() { combatEvents_ = object().GetComponentInParent<CombatEvents>(); }

void ElementsDisplayer::OnStart() {
    if (ElementHolder* h = reactant.get()) h->object().SetActive(false);
    if (ElementHolder* h = reagent.get()) h->object().SetActive(false);
}

void ElementsDisplayer::OnEnable() {
    CombatEvents* hub = combatEvents_.get();
    if (!hub) return;
    Keep(hub->OnReactantApplied.Subscribe(this, &ElementsDisplayer::HandleReactantApplied));
    Keep(hub->OnReagentApplied.Subscribe(this, &ElementsDisplayer::HandleReagentApplied));
    Keep(hub->OnReactionTriggered.Subscribe(this, &ElementsDisplayer::HandleReactionTriggered));
    Keep(hub->OnElementRemoved.Subscribe(this, &ElementsDisplayer::HandleElementRemoved));
}

void ElementsDisplayer::OnDisable() {
    // A flag left set here would make the first removal after re-enabling be ignored.
    isReactionDespawn_ = false;
}

void ElementsDisplayer::Show(ElementHolder* holder, const Element* element) {
    if (!holder || !element) return;
    // The icon is dressed before it is activated, so the previous element's look does not show.
    holder->InitializeElement(*element);
    holder->object().SetActive(true);
    holder->SpawnElement();
}

void ElementsDisplayer::HandleReactantApplied(const Element* element) { Show(reactant.get(), element); }
// In a reaction this spawn is cut short at once: the reaction event follows in the same
// ApplyElement call, and its despawn replaces the sequence.
void ElementsDisplayer::HandleReagentApplied(const Element* element) { Show(reagent.get(), element); }

void ElementsDisplayer::HandleReactionTriggered(const Reaction* /*reaction*/) {
    isReactionDespawn_ = true;
    if (ElementHolder* h = reactant.get()) h->ReactionDespawnElement();
    if (ElementHolder* h = reagent.get()) h->ReactionDespawnElement();
}

void ElementsDisplayer::HandleElementRemoved() {
    // The removal a reaction raises right after it lets the reaction's despawn play out.
    if (isReactionDespawn_) {
        // The flag covers one removal only; the next one despawns normally.
        isReactionDespawn_ = false;
        return;
    }
    // The active check skips an icon that is already hidden, such as the reagent when a lone
    // reactant expires.
    for (ElementHolder* h : {reactant.get(), reagent.get()})
        if (h && h->object().activeSelf()) h->DespawnElement();
}

}  // namespace Duskreach::Combat
