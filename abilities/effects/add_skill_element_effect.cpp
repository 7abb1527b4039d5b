/*
 * Starting this step only reports completion; its effect lies in the element it exposes through
 * GetElement, which ReadFields may replace.
 */
#include "abilities/effects/add_skill_element_effect.h"

#include "combat/utils.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddSkillElementEffect::StartEffect(const std::shared_ptr<AbilityData>&, EffectFinished finished) {
    if (finished) finished();
}

const Combat::Element* AddSkillElementEffect::GetElement() const {
    // Null stands for no element, so callers must check before use.
    return elementType == Combat::ElementType::None ? nullptr : Combat::Utils::GetElement(elementType);
}

void AddSkillElementEffect::ReadFields(const Engine::Json& data) { Engine::JsonDetail::ReadMember(data, "elementType", elementType); }

}  // namespace Duskreach::Abilities::AbilityEffects
