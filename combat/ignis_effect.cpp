/*
 * Rolls the activation chance and, on success, passes the applier's stats and the target's health
 * to Element::ApplyBurn for the burn duration.
 */
#include "combat/ignis_effect.h"

#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void IgnisEffect::ApplyElementEffect(ElementHandler* applier, ElementHandler* target) const {
    if (!applier || !target) return;
    // Rolled before the component lookups, so a failed roll skips them.
    if (!ChanceSucceeds(activationChance)) return;
    auto* applierStats = applier->object().GetComponent<EntityStats>();
    auto* targetHealth = target->object().GetComponent<Health>();
    if (applierStats && targetHealth) Element::ApplyBurn(applierStats, targetHealth, burnDuration);
}

}  // namespace Duskreach::Combat
