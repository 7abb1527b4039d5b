/*
 * Keeps a list of animators without duplicates and hands the live, enabled ones the scaled or
 * unscaled frame time, as each asks.
 */
#include "engine/animation/animation_service.h"

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Engine {

void AnimationService::Register(Animator& a) {
    // A second entry would advance the animator twice in one frame.
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationService::Unregister(Animator& a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}

void AnimationService::Update() {
    const Clock& clock = world_.clock();
    // Event handlers may disable or destroy animators: walk a checked copy, kept for its room.
    batch_.assign(animators_.begin(), animators_.end());
    for (Handle<Animator>& h : batch_) {
        Animator* a = h.get();
        // Checked right before use, since a handler run earlier in this pass may have destroyed or
        // disabled this animator.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->useUnscaledTime() ? clock.unscaledDeltaTime : clock.deltaTime);
    }
}

}  // namespace Duskreach::Engine
