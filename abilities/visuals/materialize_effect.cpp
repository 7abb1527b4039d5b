/*
 * Dissolves a sprite by animating _FadeAmount on a material put on its renderer, from 1 down to
 * about -0.1 when it appears and back up to 1 when it disappears. The public routines prepare the
 * material as soon as they are called and return a coroutine that does the work of each frame.
 * Both directions write to the same instance_, so two dissolves of one effect must not overlap.
 * RestingMaterial finds the sprite's normal material again after a dissolve was cut short.
 */
#include "abilities/visuals/materialize_effect.h"

#include "combat/combat_events.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Abilities::Visuals {

namespace {
const int kFadeAmount = Engine::Shader::PropertyToID("_FadeAmount");
const int kFadeBurnColor = Engine::Shader::PropertyToID("_FadeBurnColor");
}  // namespace

// Built on the first call and handed out as const; Instance takes over its values, so a dissolve
// does not change the shared one.
std::shared_ptr<const Engine::Material> MaterializeEffect::DefaultDissolveMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<Engine::Material>("Dissolve");
        m->SetFloat(kFadeAmount, 0.f);
        return m;
    }();
    return material;
}

std::shared_ptr<Engine::Material> MaterializeEffect::RestingMaterial(const Engine::SpriteRenderer& sR) {
    // The resting material is noted only here, so this has to be called before the first dissolve
    // for a later call to find it while instance_ is on the renderer.
    if (!instance_ || sR.sharedMaterial() != instance_) resting_ = sR.sharedMaterial();
    return resting_;
}

// Later calls assign into the same object, so its address stays the same and RestingMaterial can
// recognise it.
std::shared_ptr<Engine::Material> MaterializeEffect::Instance(const Engine::Material& source) {
    // Re-armed from the source each time: the same values a fresh copy would have.
    if (!instance_)
        instance_ = Engine::Material::CopyOf(source);
    else
        *instance_ = source;
    return instance_;
}

Engine::Routine MaterializeEffect::MaterializeRoutine(std::shared_ptr<const Engine::Material> materialize, Engine::Color color,
                                                      float time, Engine::Handle<Engine::SpriteRenderer> sR,
                                                      std::shared_ptr<Engine::Material> normalMaterial) {
    std::shared_ptr<Engine::Material> m = Instance(materialize ? *materialize : *DefaultDissolveMaterial());
    m->SetColor(kFadeBurnColor, color);
    return Materialize(this, std::move(m), time, sR, std::move(normalMaterial));
}

Engine::Routine MaterializeEffect::Materialize(Engine::Handle<MaterializeEffect> self, std::shared_ptr<Engine::Material> m, float time,
                                               Engine::Handle<Engine::SpriteRenderer> sR, std::shared_ptr<Engine::Material> normalMaterial) {
    if (Engine::SpriteRenderer* r = sR.get()) r->SetMaterial(m);
    float amount = 1.f;
    // The hub hears true at the start and false at the end; a routine killed in between does not
    // send the false.
    if (self)
        if (Combat::CombatEvents* hub = self->combatEvents.get()) hub->InvokeEnableSpawnVfxEvent(true);
    while (amount > -0.1f) {
        // The amount covers a range of 1.1, so a time of 2 seconds takes about 2.2. A time of zero
        // or less covers it in one step, without dividing.
        amount -= time > 0.f ? Engine::Routines::DeltaTime() / time : 1.1f;
        m->SetFloat(kFadeAmount, amount);
        co_await Engine::NextFrame();
    }
    if (Engine::SpriteRenderer* r = sR.get()) r->SetSharedMaterial(std::move(normalMaterial));
    if (self)
        if (Combat::CombatEvents* hub = self->combatEvents.get()) hub->InvokeEnableSpawnVfxEvent(false);
}

Engine::Routine MaterializeEffect::DematerializeRoutine(std::shared_ptr<const Engine::Material> dematerializeMaterial, Engine::Color color,
                                                        float time, Engine::Handle<Engine::SpriteRenderer> sR) {
    std::shared_ptr<Engine::Material> m = Instance(dematerializeMaterial ? *dematerializeMaterial : *DefaultDissolveMaterial());
    m->SetColor(kFadeBurnColor, color);
    return Dematerialize(this, std::move(m), time, sR);
}

// Leaves the dissolved material on the renderer and sends no closing event, unlike Materialize,
// which puts the normal material back.
Engine::Routine MaterializeEffect::Dematerialize(Engine::Handle<MaterializeEffect> self, std::shared_ptr<Engine::Material> m, float time,
                                                 Engine::Handle<Engine::SpriteRenderer> sR) {
    if (Engine::SpriteRenderer* r = sR.get()) r->SetMaterial(m);
    float amount = -0.1f;
    if (self)
        if (Combat::CombatEvents* hub = self->combatEvents.get()) hub->InvokeEnableDespawnVfxEvent(true);
    while (amount < 1.f) {
        amount += time > 0.f ? Engine::Routines::DeltaTime() / time : 1.1f;
        // Put on again each frame, so a material set by other code during the dissolve does not
        // stay.
        if (Engine::SpriteRenderer* r = sR.get()) r->SetMaterial(m);
        m->SetFloat(kFadeAmount, amount);
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Abilities::Visuals
