#pragma once
// Designer data of a damaging skill effect, read-only at run time: every hit works on a clone of
// its damage parameters.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "foundation/passive_category.h"
#include "foundation/skill_action.h"

#include <memory>

namespace Duskreach::Combat {
class ConditionParameters;
class Element;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities {

class ImpactEffectSO;

class DamageSkillData {
public:
    Player::SkillAction skillAction = Player::SkillAction::None;
    bool isAoe = false;
    const ImpactEffectSO* impactEffect = nullptr;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    float contactCooldown = 0.f;
    Combat::DamageParameters damageParameters;
    Combat::ElementType elementType = Combat::ElementType::None;
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;

    // The designer element of elementType; none for None.
    const Combat::Element* GetElement() const;
};

}  // namespace Duskreach::Abilities
