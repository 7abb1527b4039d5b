/*
 * Looks up the element for the stored type; None gives nullptr without a lookup.
 */
#include "abilities/damage_skill_data.h"

#include "foundation/utils.h"

namespace Duskreach::Abilities {

const Combat::Element* DamageSkillData::GetElement() const {
    return elementType == Combat::ElementType::None ? nullptr : Foundation::Utils::GetElement(elementType);
}

}  // namespace Duskreach::Abilities
