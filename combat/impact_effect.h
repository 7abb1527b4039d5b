#pragma once
// The component on a pooled impact visual: takes the asset's size and colours and hides its
// object once the longest of its particle systems' durations has passed. A frame timer rather
// than a routine, so that playing an impact allocates nothing.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace Duskreach::Engine {
class ParticleSystem;
}

namespace Duskreach::Abilities {

class ImpactEffectSO;

class ImpactEffect : public Engine::Component {
public:
    // Scale, colours, and a fresh hide timer (a reused visual starts over).
    void InitializeImpactEffects(const ImpactEffectSO& impactEffect);
    // A fresh hide timer with the look the visual has: for users that take it from its pool
    // without an impact's colours (a dash's start and end), so it goes back as the impact does.
    void Show();
    // Seconds the visual shows; the longest particle duration.
    float visibleFor() const { return duration_; }

protected:
    void OnCreate() override;
    void Tick() override;

private:
    std::vector<Engine::Handle<Engine::ParticleSystem>> particleSystems_;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool timing_ = false;
};

}  // namespace Duskreach::Abilities
