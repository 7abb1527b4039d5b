/*
 * Collects the particle systems under its object and, with disableOnComplete set, starts a timer
 * at each enable that deactivates the object after their longest duration.
 */
#include "player/skill_visual_effect_handler.h"

#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/particle_system.h"

#include <algorithm>

namespace Duskreach::Player {

void SkillVisualEffectHandler::OnCreate() {
    // The true argument takes in inactive children as well.
    for (Engine::ParticleSystem* ps : object().GetComponentsInChildren<Engine::ParticleSystem>(true)) particleSystems_.push_back(ps);
}

float SkillVisualEffectHandler::LongestDuration() const {
    float longest = 0.f;
    for (const auto& handle : particleSystems_)
        if (const Engine::ParticleSystem* ps = handle.get()) longest = std::max(longest, ps->main().duration);
    return longest;
}

void SkillVisualEffectHandler::OnEnable() {
    if (!disableOnComplete) return;
    // Ends an earlier timer, which could otherwise hide the visual too soon.
    wait_.Kill();
    wait_ = Engine::Routines::Start(*this, HideAfter(this, LongestDuration()), {.killOnDisable = true});
}

// The component is held by handle because it may be destroyed during the wait; the flag is checked
// again in case it was cleared meanwhile.
Engine::Routine SkillVisualEffectHandler::HideAfter(Engine::Handle<SkillVisualEffectHandler> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (self && self->disableOnComplete) self->object().SetActive(false);
}

}  // namespace Duskreach::Player
