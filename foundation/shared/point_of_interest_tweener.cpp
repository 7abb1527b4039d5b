/*
 * Turns the enabled switches into as many as six one-axis tweens and inserts them at time zero of
 * one sequence, whose yoyo then runs them forward and back together. The tweens share a transform
 * without overwriting each other because each step rereads it and replaces a single axis. The spin
 * is kept outside the sequence under its own handle, so stopping has to kill both.
 */
#include "foundation/shared/point_of_interest_tweener.h"

#include "engine/core/object.h"
#include "engine/flow/tweens.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Foundation {

Engine::Tween PointOfInterestTweener::AxisTween(int axis, bool scale, const FloatTweenSettings& s) {
    // The setter runs after this call has returned, so it captures a handle and does nothing once
    // the object is gone.
    Engine::ObjectHandle target(&object());
    const Engine::Vec3 now = scale ? object().localScale() : object().position();
    // Read once, when the tween is built and not when its start delay ends; any axis but 0 or 1
    // means z.
    const float current = axis == 0 ? now.x : axis == 1 ? now.y : now.z;
    Engine::TweenSettings settings{.ease = s.ease, .loops = s.cycles, .loopType = s.cycleMode, .delay = s.startDelay,
                                   .unscaled = s.unscaled, .owner = target};
    return Engine::Tweens::FromTo<float>(s.startFromCurrent ? current : s.startValue, s.endValue, s.duration,
                                         [target, axis, scale](float v) {
                                             Engine::Object* o = target.get();
                                             if (!o) return;
                                             Engine::Vec3 p = scale ? o->localScale() : o->position();
                                             (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
                                             if (scale)
                                                 o->SetLocalScale(p);
                                             else
                                                 o->SetPosition(p);
                                         },
                                         settings);
}

void PointOfInterestTweener::StartTween() {
    _tweenSequence = Engine::Tweens::CreateSequence(
        {.ease = Engine::Ease::Linear, .loops = -1, .loopType = Engine::LoopType::Yoyo, .owner = &object()});
    const struct {
        bool on;
        const FloatTweenSettings* settings;
        int axis;
        bool scale;
    } axes[] = {{xPosTween, &xPosTweenSettings, 0, false},  {yPosTween, &yPosTweenSettings, 1, false},
                {zPosTween, &zPosTweenSettings, 2, false},  {xScaleTween, &xScaleTweenSettings, 0, true},
                {yScaleTween, &yScaleTweenSettings, 1, true}, {zScaleTween, &zScaleTweenSettings, 2, true}};
    for (const auto& a : axes) {
        if (!a.on) continue;
        _tweenSequence.Insert(0.f, AxisTween(a.axis, a.scale, *a.settings));
        // The end delay holds the axis at its end value before the sequence turns back.
        const FloatTweenSettings& s = *a.settings;
        // A negative cycle count has no end to hold, and 0 counts as one cycle. With delay 0.5,
        // duration 1, 2 cycles and end delay 0.3 the empty callback lands at 2.8 and stretches the
        // sequence to that point.
        if (s.endDelay > 0.f && s.cycles >= 0)
            _tweenSequence.InsertCallback(s.startDelay + s.duration * static_cast<float>(std::max(s.cycles, 1)) + s.endDelay, [] {});
    }
    if (rotationTween) Utils::SpinTween(object(), spinSettings, _spinTween);
}

void PointOfInterestTweener::StopTweens() {
    _tweenSequence.Kill();
    _spinTween.Kill();
}

}  // namespace Duskreach::Foundation
