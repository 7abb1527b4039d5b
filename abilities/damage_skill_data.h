#pragma once
// Designer data of a damaging skill effect, read-only at run time: every hit works on a clone of
// its damage parameters.
#include "player/passive_category.h"
#include "player/skill_action.h"

namespace Duskreach::Abilities {

class ImpactEffectSO;

class DamageSkillData {
public:
    Player::SkillAction skillAction = Player::SkillAction::None;
    bool isAoe = false;
    const ImpactEffectSO* impactEffect = nullptr;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    float contactCooldown = 0.f;
};

}  // namespace Duskreach::Abilities
