#include "combat/damage_skill_data.h"

#include "combat/utils.h"

namespace Duskreach::Abilities {

const Combat::Element* DamageSkillData::GetElement() const {
    return elementType == Combat::ElementType::None ? nullptr : Combat::Utils::GetElement(elementType);
}

}  // namespace Duskreach::Abilities
