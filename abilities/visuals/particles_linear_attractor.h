#pragma once
// Draws the live particles of its object's particle system towards a target: each frame every
// particle moves by (target - particle) x speed x frame time, unclamped (a factor above 1
// overshoots), and the speed grows by the acceleration. It pulls from its start until the object
// goes inactive. The particle buffer is kept from frame to frame and resized only when the
// system's particle limit changes.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/render/particle_system.h"

#include <vector>

namespace Duskreach::Abilities::Visuals {

class ParticlesLinearAttractor : public Engine::Component {
public:
    // target: the object the particles go to, followed while it moves.
    void InitializeParticleAttractor(Engine::ObjectHandle target, float speed, float acceleration, Engine::Color colour);
    bool attracting() const { return attraction_.alive(); }
    int numParticlesAlive() const { return numParticlesAlive_; }
    int bufferSize() const { return static_cast<int>(m_Particles_.size()); }

protected:
    void OnDisable() override;

private:
    static Engine::Routine Attract(Engine::Handle<ParticlesLinearAttractor> self, Engine::ObjectHandle target, float speed,
                                   float acceleration);

    Engine::Handle<Engine::ParticleSystem> ps_;
    std::vector<Engine::Particle> m_Particles_;
    int numParticlesAlive_ = 0;
    int maxParticles_ = 0;
    Engine::RoutineHandle attraction_;
};

}  // namespace Duskreach::Abilities::Visuals
