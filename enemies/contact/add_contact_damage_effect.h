#pragma once
// An enemy step that arms the enemy's own body hitboxes for a charge or a spin: every contact
// dealer under the user, inactive ones included, takes the step's damage, element, conditions
// and contact rules, and an enemy user announces the action for its length. Completes at once.
#include "abilities/ability_effect.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "combat/enemy_action.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"

#include <optional>

namespace Duskreach::Enemies::Contact {

class AddContactDamageEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    float contactCooldown = 0.f;
    Engine::LayerMask contactLayerMask;
    bool collideGroundHitbox = false;
    float contactDamageDuration = 0.f;
    EnemyAction enemyAction = EnemyAction::None;
    Player::SkillAction skillAction = Player::SkillAction::None;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    Combat::ReactionType reactionType = Combat::ReactionType::None;
    bool dealsDamage = true;
    Combat::DamageParameters damageParameters;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float elementChance = 0.f;  // 0 to 1
    bool applyCondition = false;
    std::optional<Combat::ConditionParameters> conditionParameters;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Contact
