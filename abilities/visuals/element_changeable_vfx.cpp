/*
 * Builds two lookups by element on creation, one of particle objects and one of colours, and uses
 * them when a skill's element is applied. OnCreate has to run first and reads the flags as they
 * stand then. ApplyElementSkill switches on the element's objects and then recolours modifiablePs
 * through Colour, each part under its own flags.
 */
#include "abilities/visuals/element_changeable_vfx.h"

#include "engine/render/particle_system.h"

namespace Duskreach::Abilities::Visuals {

using Combat::ElementType;

void ElementChangeableVfx::OnCreate() {
    if (activateElementParticles)
        for (const ElementParticleSystem& entry : elementParticles) {
            // The first entry of an element counts.
            if (!elementParticleSystems_.emplace(entry.elementType, entry.particleSystems).second) continue;
            // The recorded objects start switched off and show once their element is applied.
            for (const auto& handle : entry.particleSystems)
                if (Engine::Object* o = handle.get()) o->SetActive(false);
        }
    // Here too emplace keeps the first entry when an element is listed twice.
    if (changeStartColor || changeColorOverLifetime)
        for (const ElementColorVfx& entry : elementColorVfx) elementColors_.emplace(entry.elementType, entry);
    isInitialized_ = false;
}

void ElementChangeableVfx::Colour(const ElementColorVfx& colours) {
    for (const auto& handle : modifiablePs)
        if (Engine::ParticleSystem* ps = handle.get()) {
            if (changeStartColor) ps->main().startColor = Engine::MinMaxGradient(colours.startColor);
            if (changeColorOverLifetime) {
                ps->main().useColorOverLifetime = true;
                ps->main().colorOverLifetime = colours.colorOverLifetime;
            }
        }
}

void ElementChangeableVfx::ApplyElementSkill(ElementType element) {
    if (isInitialized_ && initializeOnce) return;
    // None does not count as a first element, so an effect given None can still take a real one
    // later, even with initializeOnce.
    if (element != ElementType::None) isInitialized_ = true;
    if (element != ElementType::None && activateElementParticles)
        if (auto it = elementParticleSystems_.find(element); it != elementParticleSystems_.end())
            for (const auto& handle : it->second)
                if (Engine::Object* o = handle.get()) o->SetActive(true);
    if (!changeStartColor && !changeColorOverLifetime) return;
    if (element == ElementType::None) {
        // With useDefault off, None leaves the colours as they are.
        if (useDefault) Colour(defaultColorVfx);
        return;
    }
    // An element without a colour entry keeps the colours it has.
    if (auto it = elementColors_.find(element); it != elementColors_.end()) Colour(it->second);
}

}  // namespace Duskreach::Abilities::Visuals
