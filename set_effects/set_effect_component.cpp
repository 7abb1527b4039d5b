/*
 * Holds what the effects' components have in common: removal, damage counters, access to the
 * player's stats and the closing lines of a description.
 */
#include "set_effects/set_effect_component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void SetEffectComponent::RemoveEffect() {
    // Runs first, while the component and its object still exist for the override to work with.
    UndoEffect();
    object().world().Destroy(object());
}

void SetEffectComponent::Count(int amount) {
    // Hits of 120 and then 80 leave a total of 200 and a highest hit of 120.
    damageDealt_ += amount;
    highestDamageDealt_ = std::max(highestDamageDealt_, amount);
}

Combat::EntityStats* SetEffectComponent::playerStats() const {
    // The character is held by handle, so the result is null once it is gone or was never set.
    Player::Character* c = character_.get();
    return c ? c->entityStats.get() : nullptr;
}

std::string SetEffectComponent::TotalLines(const char* format) const {
    using Foundation::Utils;
    return Engine::Format(format, Utils::FormatNumber100k(damageDealt_, 1), Utils::LocalizeString("GearSetDmgDealt", "Table_GearSets")) +
           Engine::Format(format, Utils::FormatNumber10k(highestDamageDealt_, 1), Utils::LocalizeString("GearSetTopDmg", "Table_GearSets"));
}

}  // namespace Duskreach::SetEffects
