#pragma once
// A step that jumps the user to the aimed point: a position tween over jumpDuration with its
// ease carries it along the ground while a per-frame routine lifts it by heightY times the
// height curve. Completes at once, when the jump has started. The running jump is kept on the
// step asset: a new start, or a dodge through StopMotion, ends the one before where it is.
// A wall or obstacle on the way cuts the jump short, landingRadius before it, and the lift keeps
// out of walls above: either would otherwise put the user outside the floor, shut out of the run.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/animation_curve.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddJumpMotionEffect : public AbilityEffect, public IMotionEffect {
public:
    // Height 0..1 over normalised time.
    Combat::AnimationCurve animationCurve;
    float heightY = 0.f;
    float jumpDuration = 0.f;
    Engine::Ease ease = Engine::Ease::Linear;
    // Designer "obstacleLayer" (default the "Obstacle" layer) and "landingRadius".
    Engine::LayerMask obstacleLayer = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Obstacle"));
    float landingRadius = 0.4f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void StopMotion() override;
    void ReadFields(const Engine::Json& data) override;
    bool moving() const { return jumpCoroutine_.alive() || motionTween_.active(); }

private:
    static Engine::Routine Height(Engine::ObjectHandle user, Combat::AnimationCurve curve, float height, float duration,
                                  Engine::LayerMask obstacles, float radius);

    Engine::RoutineHandle jumpCoroutine_;
    Engine::Tween motionTween_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
