#pragma once
// A step that carries the user's body to the aimed point over a duration, each physics step a
// move to start + (target - start) x speedCurve(t), so walls stop it. A back dodge goes the
// other way, as far as the activation's range or the first obstacle. Completes at once, when
// the motion has started. The running motion is kept on the step asset: a new start, or a
// dodge through StopMotion, ends the one before.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Engine {
class Rigidbody;
}

namespace Duskreach::Abilities::AbilityEffects {

class AddBlinkMotionEffect : public AbilityEffect, public IMotionEffect {
public:
    // Progress 0..1 over normalised time; a curve that never reaches 1 ends short.
    Engine::Ease speedCurve = Engine::Ease::Linear;
    float duration = 0.f;
    bool backDodge = false;
    Engine::LayerMask obstacleLayer;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void StopMotion() override;
    // "speedCurve" is the name of an ease: "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic",
    // "OutQuart".
    void ReadFields(const Engine::Json& data) override;
    bool moving() const { return motionCoroutine_.alive(); }

private:
    static Engine::Routine Blink(Engine::Handle<Engine::Rigidbody> body, Engine::Vec2 start, Engine::Vec2 target,
                                 Engine::Ease curve, float duration);

    Engine::RoutineHandle motionCoroutine_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
