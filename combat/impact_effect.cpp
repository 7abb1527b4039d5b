/*
 * Dresses a reusable particle visual for one impact and times it out. The particle systems are
 * collected once on creation; InitializeImpactEffects writes size and colours, then calls Show,
 * which restarts the timer that Tick advances until the object is switched off.
 */
#include "combat/impact_effect.h"

#include "combat/impact_effect_so.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"

#include <algorithm>

namespace Duskreach::Abilities {

namespace {
// Float sums of frame times fall a hair short of a round duration.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void ImpactEffect::OnCreate() {
    for (Engine::ParticleSystem* p : object().GetComponentsInChildren<Engine::ParticleSystem>(true))
        particleSystems_.emplace_back(p);
}

void ImpactEffect::InitializeImpactEffects(const ImpactEffectSO& impactEffect) {
    // One draw serves the three axes, so the visual keeps its proportions.
    const float s = Engine::Random::Range(impactEffect.sizeMin, impactEffect.sizeMax);
    object().SetLocalScale({s, s, s});
    for (const auto& handle : particleSystems_) {
        Engine::ParticleSystem* system = handle.get();
        if (!system) continue;
        if (impactEffect.changeModule) system->main().startColor = Engine::MinMaxGradient(impactEffect.startColor);
        if (impactEffect.changeGradient) {
            system->main().useColorOverLifetime = true;
            system->main().colorOverLifetime = impactEffect.gradient;
        }
    }
    Show();
}

void ImpactEffect::Show() {
    // With no live particle system this stays 0, and the next Tick hides the object.
    float longest = 0.f;
    for (const auto& handle : particleSystems_)
        if (const Engine::ParticleSystem* system = handle.get()) longest = std::max(longest, system->main().duration);
    duration_ = longest;
    elapsed_ = 0.f;
    timing_ = true;
}

void ImpactEffect::Tick() {
    if (!timing_) return;
    elapsed_ += Engine::Time::deltaTime();
    // With a duration of 1, an elapsed sum of 0.99995 plus the slack of 0.0001 is no longer below
    // it, so the visual ends now instead of a frame later.
    if (elapsed_ + kTimeSlack < duration_) return;
    timing_ = false;
    object().SetActive(false);
}

}  // namespace Duskreach::Abilities
