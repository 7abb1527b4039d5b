/*
 * Checks whether a move can report its action performed and, if not, swaps in a copy that does.
 */
#include "enemies/move_completion_check.h"

#include "enemies/effects/add_movement_effect.h"
#include "engine/core/log.h"

namespace Duskreach::Enemies {

bool ReportsActionPerformed(const Abilities::Ability& ability) {
    if (ability.invokeActionPerformed) return true;
    // One such effect anywhere in the list is enough.
    for (const auto& effect : ability.GetAbilityEffects())
        if (dynamic_cast<const Effects::AddMovementEffect*>(effect.get())) return true;
    return false;
}

std::shared_ptr<const Abilities::Ability> EnsureActionPerformed(std::shared_ptr<const Abilities::Ability> ability,
                                                                std::string_view where) {
    if (!ability || ReportsActionPerformed(*ability)) return ability;
    Engine::Log::Error("Enemy move \"{}\" ({}) never reports its action performed; it now reports when its effects complete",
                       ability->abilityName, where);
    // The loaded ability is shared and const, so the flag is set on a copy and other holders of
    // the original see no change.
    std::shared_ptr<Abilities::Ability> copy = ability->Copy();
    copy->invokeActionPerformed = true;
    return copy;
}

}  // namespace Duskreach::Enemies
