#pragma once
// The count a window's -10/-1/+1/+10 buttons step: never below one nor above what the player can
// afford or owns. A unit step lands after a short beat; a larger one counts up frame by frame.
#include "engine/core/handle.h"
#include "engine/core/time.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Foundation {

// Where a step from `current` ends: at least 1, at most `max` (which may itself be below 1).
inline int QuantityStepTarget(int current, int step, int max) {
    const int sum = current + step;
    return sum < 1 ? 1 : std::min(max, sum);
}

template <class T>
Engine::Routine StepQuantityRoutine(Engine::Handle<T> self, int T::*count, void (T::*refresh)(), int step, int max) {
    T* s = self.get();
    if (!s) co_return;
    const int start = s->*count;
    const int target = QuantityStepTarget(start, step, max);
    const bool unitStep = step == 1 || step == -1;
    const float duration = unitStep ? 0.1f : 0.2f;
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += Engine::Time::unscaledDeltaTime();
        s = self.get();
        if (!s) co_return;
        if (!unitStep) {
            const float t = std::clamp(elapsed / duration, 0.f, 1.f);
            s->*count = static_cast<int>(std::nearbyint(static_cast<float>(start) + static_cast<float>(target - start) * t));
        }
        (s->*refresh)();
        co_await Engine::NextFrame();
    }
    if (T* d = self.get()) {
        d->*count = target;
        (d->*refresh)();
    }
}

// Steps `owner.*count` by `step`, calling `refresh` each frame; runs on unscaled time so a paused
// town still counts.
template <class T>
void StepQuantity(T& owner, int T::*count, void (T::*refresh)(), int step, int max) {
    Engine::Routines::Start(owner, StepQuantityRoutine<T>(&owner, count, refresh, step, max), {.segment = Engine::RoutineSegment::Unscaled});
}

}  // namespace Duskreach::Foundation
