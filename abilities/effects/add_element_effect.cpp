/*
 * Draws once per start and tells the user's combat hub the outcome: the element on a success, null
 * on a miss. Without a hub the draw has no effect.
 */
#include "abilities/effects/add_element_effect.h"

#include "engine/core/chance.h"
#include "abilities/ability_data.h"
#include "abilities/utils.h"
#include "combat/combat_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddElementEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "applyChance", applyChance);
}

bool AddElementEffect::CanApplyElement() const { return Engine::RollFraction(applyChance); }

void AddElementEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    const Combat::Element* element = CanApplyElement() ? Abilities::Utils::GetElement(elementType) : nullptr;
    // Sent on a miss as well, so each start reaches the hub and null stands for no element.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeAddElementEffectEvent(element);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
