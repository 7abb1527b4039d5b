#pragma once
// A lunge: the enemy dashes in a straight line toward the move's target point, at its path
// speed changed by modifiedSpeed percent, and stops stopDistanceThreshold short of the first
// obstacle or of maxDistance. At the end it announces its action's end and reports the action
// performed itself.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Enemies::Effects {

class AddMovementEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    float modifiedSpeed = 0.f;
    float maxDistance = 0.f;
    float stopDistanceThreshold = 0.f;
    std::optional<Foundation::SoundEffectSO> soundEffect;
    Engine::LayerMask layerMask = Engine::LayerMask::Nothing();
    float circleCastRadius = 0.1f;
    EnemyAction enemyAction = EnemyAction::PhaseSwitch;

    // Where a lunge from start toward target aims, against the obstacles of the user's world.
    Engine::Vec3 EndPoint(const Engine::Object& user, Engine::Vec3 start, Engine::Vec3 direction) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
