#pragma once
// Everything a melee step arms its entity's hitboxes with, in one value: who strikes, the step's
// damage record, its skill action, element, impact effect and conditions.
#include "combat/damage_parameters.h"
#include "foundation/shared/skill_action.h"

#include <memory>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Combat {

class ConditionParameters;
class Element;
class EntityStats;

struct HitboxArming {
    EntityStats* dealer = nullptr;
    DamageParameters parameters{};
    bool aoe = true;
    Player::SkillAction skillAction = Player::SkillAction::None;
    const Element* element = nullptr;
    const Abilities::ImpactEffectSO* impactEffect = nullptr;
    std::shared_ptr<const ConditionParameters> conditions{};
};

}  // namespace Duskreach::Combat
