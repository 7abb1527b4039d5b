#pragma once
// Loops position and scale tweens (and optionally a spin) on a marker or decoration while it is
// switched on: one endless yoyo sequence, linear as a whole, with every enabled axis in parallel.
#include "engine/core/component.h"
#include "engine/flow/ease.h"
#include "engine/flow/tween.h"
#include "foundation/shared/spin_settings.h"

namespace Duskreach::Foundation {

// The tween of one real value.
struct FloatTweenSettings {
    bool startFromCurrent = true;
    float startValue = 0.f;
    float endValue = 0.f;
    float duration = 1.f;
    Engine::Ease ease = Engine::Ease::InOutQuad;
    int cycles = 1;
    Engine::LoopType cycleMode = Engine::LoopType::Yoyo;
    float startDelay = 0.f;
    float endDelay = 0.f;
    bool unscaled = false;
};

class PointOfInterestTweener : public Engine::Component {
public:
    bool xPosTween = false, yPosTween = false, zPosTween = false;
    FloatTweenSettings xPosTweenSettings, yPosTweenSettings, zPosTweenSettings;
    bool xScaleTween = false, yScaleTween = false, zScaleTween = false;
    FloatTweenSettings xScaleTweenSettings, yScaleTweenSettings, zScaleTweenSettings;
    bool rotationTween = false;
    SpinSettings spinSettings;

    void StartTween();
    // Stops the sequence and the spin where they are.
    void StopTweens();
    const Engine::Sequence& sequence() const { return _tweenSequence; }
    const Engine::Tween& spin() const { return _spinTween; }

protected:
    void OnEnable() override { StartTween(); }
    void OnDisable() override { StopTweens(); }

private:
    Engine::Tween AxisTween(int axis, bool scale, const FloatTweenSettings& settings);

    Engine::Sequence _tweenSequence;
    Engine::Tween _spinTween;
};

}  // namespace Duskreach::Foundation
