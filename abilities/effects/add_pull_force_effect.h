#pragma once
// A step that draws everything on layerMask within the activation's width of the aimed point
// towards a pull point (the user, the aimed point or the user's fire point), all at once: what
// lies within pullDistance of the point is drawn onto it, what lies beyond stops pullDistance
// short of it. Each drag is a position tween over pullDuration. Nothing is damaged; completes at
// once.
#include "abilities/ability_effect.h"
#include "abilities/skill_spawn_type.h"
#include "engine/flow/ease.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddPullForceEffect : public AbilityEffect {
public:
    float pullDistance = 0.f;
    float pullDuration = 0.f;
    Engine::Ease ease = Engine::Ease::Linear;
    Engine::LayerMask layerMask = Engine::LayerMask::Nothing();
    SkillSpawnType skillSpawnType = SkillSpawnType::OnTargetPoint;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
