#pragma once
// Heals allies over time: every tickInterval, from the first tick at once until duration, each
// receiver is healed by the same amount, set at the start from the user's own maximum hit
// points. The end is announced on the user.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"
#include "engine/physics/layer_mask.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>

namespace Duskreach::Enemies::Effects {

class ApplyAoeHealingEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    static constexpr int kSearchBuffer = 16;
    // A tick never shorter than this, so a tick of 0 cannot heal without end in one frame.
    static constexpr float kShortestTick = 0.05f;

    float healFlatAmount = 0.f;
    float healPercentageAmount = 0.f;
    float range = 0.f;
    float duration = 0.f;
    float tickInterval = 0.f;
    bool isGlobal = false;
    std::optional<Foundation::SoundEffectSO> soundEffect;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    EnemyAction enemyAction = EnemyAction::PhaseSwitch;

    int HealAmount(int userMaxHp) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
