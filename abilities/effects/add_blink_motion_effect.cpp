/*
 * Moves the user's body along a straight line from a routine that runs in the physics segment.
 * StartEffect ends the previous motion, settles the end point and hands Blink its own copies of
 * the curve, duration and both points, so later changes to the step do not bend a motion under
 * way. The routine handle is the only link to a running motion, and StopMotion works through it.
 */
#include "abilities/effects/add_blink_motion_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// Names are matched exactly, including case; an ease missing from this table cannot be used in
// designer data.
constexpr std::array<std::pair<std::string_view, Engine::Ease>, 6> kCurves{{
    {"Linear", Engine::Ease::Linear},
    {"InQuad", Engine::Ease::InQuad},
    {"OutQuad", Engine::Ease::OutQuad},
    {"InOutQuad", Engine::Ease::InOutQuad},
    {"InCubic", Engine::Ease::InCubic},
    {"OutQuart", Engine::Ease::OutQuart},
}};

}  // namespace

void AddBlinkMotionEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    std::string curve;
    ReadMember(data, "speedCurve", curve);
    // No name keeps the curve already set, while an unknown one throws instead of quietly falling
    // back.
    if (!curve.empty()) {
        auto it = std::find_if(kCurves.begin(), kCurves.end(), [&](const auto& entry) { return entry.first == curve; });
        if (it == kCurves.end()) throw Engine::JsonError("speedCurve", "no curve named \"" + curve + "\"");
        speedCurve = it->second;
    }
    ReadMember(data, "duration", duration);
    ReadMember(data, "backDodge", backDodge);
    obstacleLayer = Targeting::ReadLayerMask(data, "obstacleLayer", obstacleLayer);
}

void AddBlinkMotionEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // Comes before the body check, so even a start without a user or body ends the earlier motion.
    StopMotion();
    Engine::Object* user = data->GetUser();
    Engine::Rigidbody* body = user ? user->GetComponent<Engine::Rigidbody>() : nullptr;
    if (body) {
        const Engine::Vec2 start = user->position().xy();
        Engine::Vec2 target = data->targetPoint.xy();
        if (backDodge) {
            // From start (2, 0) with the aim at (5, 0), the mirrored point is (-1, 0) and the cast
            // runs along (-1, 0). An obstacle met at (0, 0) becomes the target instead.
            const Engine::Vec2 mirrored = start - (target - start);
            const Engine::Vec2 away = (mirrored - start).Normalized();
            auto& physics = user->world().GetService<Engine::Physics>();
            const Engine::RaycastHit hit = physics.CircleCast(start, 0.1f, away, data->abilityRange, obstacleLayer);
            target = hit ? hit.point : mirrored;
        }
        motionCoroutine_ = Engine::Routines::Start(*user, Blink(body, start, target, speedCurve, duration),
                                                   {.segment = Engine::RoutineSegment::Physics});
    }
    if (finished) finished();
}

void AddBlinkMotionEffect::StopMotion() {
    motionCoroutine_.Kill();
    motionCoroutine_.Reset();
}

Engine::Routine AddBlinkMotionEffect::Blink(Engine::Handle<Engine::Rigidbody> body, Engine::Vec2 start,
                                            Engine::Vec2 target, Engine::Ease curve, float duration) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        // Resolved anew on each step because the body can be destroyed between steps; the routine
        // then just ends.
        Engine::Rigidbody* moved = body.get();
        if (!moved) co_return;
        // The clamp keeps the body between start and target whatever the curve returns. On Linear,
        // 0.1 into a duration of 0.4 gives 0.25, a quarter of the way. A duration of 0 never
        // enters the loop, so it moves nothing and divides by nothing.
        const float progress = std::clamp(Engine::Evaluate(curve, elapsed / duration), 0.f, 1.f);
        moved->MovePosition(start + (target - start) * progress);
        elapsed += Engine::Routines::DeltaTime();
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Abilities::AbilityEffects
