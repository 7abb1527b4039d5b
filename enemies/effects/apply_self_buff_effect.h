#pragma once
// Strengthens the enemy itself for a time: stat boosts, a shield, a speed-up and shorter move
// cooldowns, all announced on its combat hub, whose listeners time them; the end of the action
// is announced after duration.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"
#include "combat/stat_change.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>
#include <vector>

namespace Duskreach::Enemies::Effects {

class ApplySelfBuffEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    bool hasBuffEffect = false;
    std::vector<Combat::StatBoost> statBoosts;
    bool hasShieldEffect = false;
    int shieldFlatValue = 0;
    float percentOfHealthShield = 0.f;
    bool callShieldFall = false;
    bool hasMovementSpeedEffect = false;
    float movementSpeedBoost = 0.f;
    bool hasCooldownReductionEffect = false;
    float cooldownReduction = 0.f;
    bool hasActivationSoundEffect = false;
    std::optional<Foundation::SoundEffectSO> activationSoundEffect;
    float duration = 0.f;
    EnemyAction enemyAction = EnemyAction::PhaseSwitch;

    // Shield points for a maximum of maxHp: percent of it plus the flat value, ties to even.
    static int ShieldPoints(float percentOfMax, int flat, int maxHp);

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
