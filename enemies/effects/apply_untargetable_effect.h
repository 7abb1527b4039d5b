#pragma once
// The enemy becomes untargetable (and optionally invisible) for a while, and may reappear where
// its target stands at the end.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"

namespace Duskreach::Enemies::Effects {

class ApplyUntargatableEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    bool setInvisible = true;
    float duration = 1.f;
    bool endPositionOnTarget = true;
    EnemyAction enemyAction = EnemyAction::None;
    float actionDuration = 1.f;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
