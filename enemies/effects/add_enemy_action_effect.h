#pragma once
// Announces an enemy action (and, actionDuration later, its end) on the user's combat hub, and
// completes at once without waiting for the action.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"

namespace Duskreach::Enemies::Effects {

class AddEnemyActionEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    EnemyAction enemyAction = EnemyAction::None;
    bool allineateWithTarget = false;
    bool invokeActionEnd = true;
    float actionDuration = 1.f;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
