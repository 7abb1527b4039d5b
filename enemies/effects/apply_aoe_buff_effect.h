#pragma once
// A support enemy strengthens its allies for a time: stat boosts, a shield, a speed-up and
// shorter cooldowns, and each buffed ally plays enemyAction for the duration.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"
#include "combat/stat_change.h"
#include "engine/physics/layer_mask.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>
#include <vector>

namespace Duskreach::Enemies::Effects {

class ApplyAoeBuffEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    bool isGlobal = false;
    float range = 0.f;
    float duration = 0.f;
    EnemyAction enemyAction = EnemyAction::None;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    bool hasStatsBoostEffect = false;
    std::vector<Combat::StatBoost> statsToBoost;
    bool hasShieldEffect = false;
    int shieldFlatValue = 0;
    float percentOfHealthShield = 0.f;
    bool hasMovementSpeedEffect = false;
    float movementSpeedBoost = 0.f;
    bool hasCooldownReductionEffect = false;
    float cooldownReduction = 0.f;
    bool hasActivationSoundEffect = false;
    std::optional<Foundation::SoundEffectSO> activationSoundEffect;
    bool foreachEntity = false;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
