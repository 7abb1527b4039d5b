#pragma once
// A shield that turns into hit points when it lasts: tested every half second, the lifeline
// ends at the first test after the shield breaks or shieldDuration runs out; shield points left
// then are partly converted into a heal and the shield falls.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"

namespace Duskreach::Enemies::Effects {

class ApplyLifelineEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    static constexpr float kCheckInterval = 0.5f;

    int baseShield = 0;
    float shieldPercent = 0.f;
    float shieldToHpConversion = 0.f;
    float shieldDuration = 0.f;
    EnemyAction enemyAction = EnemyAction::PhaseSwitch;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
