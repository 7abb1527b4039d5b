/*
 * Rolls the activation chance and, on success, raises a Slow condition on the target's own event
 * hub; the applier plays no part.
 */
#include "combat/venti_effect.h"

#include "combat/combat_events.h"
#include "combat/element_handler.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void VentiEffect::ApplyElementEffect(ElementHandler* /*applier*/, ElementHandler* target) const {
    if (!target || !ChanceSucceeds(activationChance)) return;
    CombatEvents* hub = target->combatEvents.get();
    if (!hub) return;
    // The event takes a fraction: a slowAmount of 30 is sent as 0.3.
    hub->InvokeConditionAppliedEvent(ConditionType::Slow, slowDuration, slowAmount / 100.f, target->object().position(),
                                     nullptr);
}

}  // namespace Duskreach::Combat
