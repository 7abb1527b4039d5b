/*
 * Looks the animator up at creation unless one was assigned, then at start replays layer 0's
 * current state from a random normalized time; without an animator or controller it does nothing.
 */
#include "foundation/shared/random_idle_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace Duskreach::Foundation {

void RandomIdleAnimation::OnCreate() {
    if (!anim) anim = object().GetComponent<Engine::Animator>();
}

void RandomIdleAnimation::OnStart() {
    Engine::Animator* animator = anim.get();
    if (!animator || !animator->hasController()) return;
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    animator->Play(state.fullPathHash, 0, Engine::Random::Range(0.f, 1.f));
}

}  // namespace Duskreach::Foundation
