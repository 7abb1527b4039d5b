#pragma once
// A step that raises one event on the user's combat hub (an attack, a skill animation, an enemy
// action) and completes at once. Only the attack, skill and enemy-action events do anything.
#include "abilities/ability_effect.h"
#include "abilities/effects/combat_event_enum.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddCombatEvent : public AbilityEffect {
public:
    Combat::CombatEventEnum combatEvent = Combat::CombatEventEnum::OnTakeDamage;
    Player::SkillAction skillAction = Player::SkillAction::A;
    int skillIndex = 0;
    // An enemy action (enemies/enemy_action.h), by number.
    int enemyAction = 0;
    bool allineateWithTarget = false;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    // Raises the skill event of the dodge.
    bool IsDodge() const {
        return combatEvent == Combat::CombatEventEnum::OnPerformSkill && skillAction == Player::SkillAction::Dodge;
    }
};

}  // namespace Duskreach::Abilities::AbilityEffects
