#pragma once
// An engine service that a World drives each frame (physics, routines, tweens, input, rendering).
// Services run after the components in each phase, in ascending order().
#include "engine/core/handle.h"

namespace Duskreach::Engine {

class World;

class Service {
public:
    virtual ~Service() = default;
    virtual int order() const { return 0; }

    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}

    // An object or component stopped: disabled or deactivated, or (destroyed) about to go.
    // Services drop what it owns at once, so a pooled object reused in the same frame starts clean.
    virtual void OnOwnerStopped(LifetimeId /*owner*/, bool /*destroyed*/) {}
    // The world's beats start over (World::RestartBeats): a beat the service keeps itself does too.
    virtual void OnBeatsRestarted() {}

protected:
    Service() = default;
};

}  // namespace Duskreach::Engine
