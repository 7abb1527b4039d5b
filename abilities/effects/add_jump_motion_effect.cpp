/*
 * Jumps the user with two motions side by side: a tween carries it to the landing point, and the
 * Height routine adds the lift in each frame. StartEffect ends the previous jump, cuts the landing
 * point back from obstacles, then starts both and keeps their handles for StopMotion. Height
 * relies on the tween writing the position afresh, or the lifts of successive frames would add up.
 */
#include "abilities/effects/add_jump_motion_effect.h"

#include "abilities/ability_data.h"
#include "combat/reaction_effect_data.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "abilities/targeting/targeting_strategy.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

#include <algorithm>

namespace Duskreach::Abilities::AbilityEffects {

void AddJumpMotionEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    if (auto it = data.find("animationCurve"); it != data.end()) from_json(*it, animationCurve);
    ReadMember(data, "heightY", heightY);
    ReadMember(data, "jumpDuration", jumpDuration);
    ReadMember(data, "ease", ease);
    obstacleLayer = Targeting::ReadLayerMask(data, "obstacleLayer", obstacleLayer);
    ReadMember(data, "landingRadius", landingRadius);
}

void AddJumpMotionEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // Has to come before the handles are overwritten, or a jump still under way would slip out of
    // StopMotion's reach. It also runs when the activation has no user.
    StopMotion();
    if (Engine::Object* user = data->GetUser()) {
        Engine::ObjectHandle handle(*user);
        Engine::Vec3 landing = data->targetPoint;
        const Engine::Vec3 from = user->position();
        const Engine::Vec2 way = (landing - from).xy();
        const float length = way.Magnitude();
        if (length > 1e-5f) {
            const Engine::Vec2 unit = way * (1.f / length);
            auto& physics = user->world().GetService<Engine::Physics>();
            if (const Engine::RaycastHit hit = physics.Raycast(from.xy(), unit, length, obstacleLayer)) {
                // An obstacle 2 away with a landingRadius of 0.4 leaves a jump of 1.6; one nearer
                // than the radius leaves a jump on the spot.
                const float reach = std::max(0.f, hit.distance - landingRadius);
                landing = {from.x + unit.x * reach, from.y + unit.y * reach, landing.z};
            }
        }
        motionTween_ = Engine::Tweens::Move(*user, landing, jumpDuration, {.ease = ease, .owner = handle});
        jumpCoroutine_ = Engine::Routines::Start(*user, Height(handle, animationCurve, heightY, jumpDuration, obstacleLayer, landingRadius));
    }
    if (finished) finished();
}

void AddJumpMotionEffect::StopMotion() {
    jumpCoroutine_.Kill();
    jumpCoroutine_.Reset();
    motionTween_.Kill();
    motionTween_.Reset();
}

Engine::Routine AddJumpMotionEffect::Height(Engine::ObjectHandle user, Combat::AnimationCurve curve, float height,
                                            float duration, Engine::LayerMask obstacles, float radius) {
    float elapsed = 0.f;
    // A duration of 0 or less skips the loop, which also keeps the division below from meeting a
    // zero.
    while (elapsed < duration) {
        elapsed += Engine::Routines::DeltaTime();
        // The last pass can overshoot: 0.51 of 0.5 seconds asks the curve for 1.02. The clamp
        // holds the curve's result, not this input, within 0 to 1.
        const float h = std::clamp(curve.Evaluate(elapsed / duration), 0.f, 1.f);
        Engine::Object* jumper = user.get();
        if (!jumper) co_return;
        // The ground tween set this frame's position; the lift rides on it.
        Engine::Vec3 at = jumper->position();
        // The lift is up the screen, so it is a real move along y: into a wall it would lift the
        // body into the wall, from where the physics pushed it out on the far side. Near a wall
        // the jump keeps lower.
        float lift = h * height;
        auto& physics = jumper->world().GetService<Engine::Physics>();
        // A lift of 2 is tried at 2, 1, 0.5 and 0.25; if all four touch an obstacle it becomes 0
        // and the user stays on the ground line for this frame.
        for (int tries = 0; lift > 0.f && tries < 4 && physics.OverlapCircle({at.x, at.y + lift}, radius, obstacles); ++tries)
            lift = tries == 3 ? 0.f : lift / 2.f;
        at.y += lift;
        jumper->SetPosition(at);
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Abilities::AbilityEffects
