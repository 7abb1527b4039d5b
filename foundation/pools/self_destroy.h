#pragma once
// Destroys its object once the particle system on it has finished (no live particles and no
// longer emitting). Without a particle system it never does.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class ParticleSystem;
}

namespace Duskreach::Foundation {

class SelfDestroy : public Engine::Component {
public:
    Engine::Handle<Engine::ParticleSystem> ps;
    void DestroySelf();

protected:
    void OnCreate() override;
    void Tick() override;
};

}  // namespace Duskreach::Foundation
