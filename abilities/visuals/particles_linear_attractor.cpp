/*
 * Pulls particles by rewriting their positions once a frame from a coroutine.
 * InitializeParticleAttractor finds the particle system, sets its colour and starts Attract, which
 * copies the live particles into a buffer, moves them and writes them back.
 */
#include "abilities/visuals/particles_linear_attractor.h"

#include "engine/flow/routine_scheduler.h"

#include <algorithm>

namespace Duskreach::Abilities::Visuals {

void ParticlesLinearAttractor::InitializeParticleAttractor(Engine::ObjectHandle target, float speed, float acceleration,
                                                           Engine::Color colour) {
    ps_ = object().GetComponent<Engine::ParticleSystem>();
    if (Engine::ParticleSystem* ps = ps_.get()) ps->main().startColor = colour;
    object().SetActive(true);
    // A second call replaces the running pull; two at once would move each particle twice a frame.
    attraction_.Kill();
    attraction_ = Engine::Routines::Start(*this, Attract(Engine::Handle<ParticlesLinearAttractor>(this), target, speed, acceleration),
                                          {.killOnDisable = true});
}

Engine::Routine ParticlesLinearAttractor::Attract(Engine::Handle<ParticlesLinearAttractor> self, Engine::ObjectHandle target,
                                                   float speed, float acceleration) {
    float current = speed;
    while (ParticlesLinearAttractor* a = self.get()) {
        Engine::ParticleSystem* ps = a->ps_.get();
        const Engine::Object* to = target.get();
        // While the system or the target is missing nothing moves, but the speed below goes on
        // growing.
        if (ps && to) {
            const int limit = ps->main().maxParticles;
            if (a->m_Particles_.empty() || limit != a->maxParticles_) {
                // At least one slot, so a limit of 0 does not leave the buffer empty and resized
                // every frame.
                a->m_Particles_.resize(static_cast<std::size_t>(std::max(limit, 1)));
                a->maxParticles_ = limit;
            }
            a->numParticlesAlive_ = ps->GetParticles(a->m_Particles_);
            const Engine::Vec2 goal = to->position().xy();
            // At speed 2 and a frame of 0.02 s the step is 0.04: a particle 10 units away moves
            // 0.4.
            const float step = current * Engine::Routines::DeltaTime();
            for (int i = 0; i < a->numParticlesAlive_; ++i) {
                Engine::Particle& p = a->m_Particles_[static_cast<std::size_t>(i)];
                p.position = p.position + (goal - p.position) * step;
            }
            ps->SetParticles(a->m_Particles_, a->numParticlesAlive_);
        }
        current += acceleration * Engine::Routines::DeltaTime();
        co_await Engine::NextFrame();
    }
}

void ParticlesLinearAttractor::OnDisable() { attraction_.Kill(); }

}  // namespace Duskreach::Abilities::Visuals
