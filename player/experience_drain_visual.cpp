/*
 * Plays a burst of motes that is pulled into the player whenever experience is gained.
 * BuildExperienceDrain makes the particle object under the player and hands its attractor to the
 * visual; once enabled, the visual listens to the player's experience event and plays the burst on
 * a positive gain.
 */
#include "player/experience_drain_visual.h"

#include "abilities/visuals/particles_linear_attractor.h"
#include "combat/character_events.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace Duskreach::Player {

namespace {
const Engine::Color kMotes{0.55f, 1.f, 0.5f, 1.f};
}

void ExperienceDrainVisual::OnEnable() {
    // CharacterEvents has to be on the same object already when this is enabled; without it no
    // gain is heard.
    if (auto* events = object().GetComponent<CharacterEvents>()) Keep(events->OnExperienceGained.Subscribe(this, &ExperienceDrainVisual::Drain));
}

void ExperienceDrainVisual::Drain(int experience) {
    Abilities::Visuals::ParticlesLinearAttractor* a = attractor.get();
    if (!a || experience <= 0) return;
    a->InitializeParticleAttractor(Engine::ObjectHandle(object()), kSpeed, kAcceleration, kMotes);
    if (auto* ps = a->object().GetComponent<Engine::ParticleSystem>()) ps->Play();
}

void BuildExperienceDrain(Engine::Object& player) {
    Engine::Object& motes = player.world().CreateObject("ExperienceDrain", &player, false);
    motes.SetLayer(player.layer());
    Engine::ParticleSystemDef def{.duration = 0.6f, .playOnEnable = false, .maxParticles = 32, .startLifetime = {0.45f, 0.6f},
                                  .startSpeed = {0.f, 0.3f}, .startSize = {0.07f, 0.12f}, .startColor = kMotes,
                                  .bursts = {{.time = 0.f, .count = 20}}, .shapeRadius = 1.5f, .useColorOverLifetime = true,
                                  .endSizeFactor = 0.4f, .additive = true, .sortingOrder = 12};
    // Both ends share one colour; only alpha falls, from 1 to 0.2, so the motes thin out as they
    // close in.
    def.colorOverLifetime = Engine::Gradient::Between(kMotes, Engine::Color{kMotes.r, kMotes.g, kMotes.b, 0.2f});
    motes.AddComponent<Engine::ParticleSystem>(def);
    auto& attractor = motes.AddComponent<Abilities::Visuals::ParticlesLinearAttractor>();
    player.AddComponent<ExperienceDrainVisual>().attractor = &attractor;
}

}  // namespace Duskreach::Player
