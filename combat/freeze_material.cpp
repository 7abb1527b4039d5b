/*
 * Builds a new pale blue material whose hit effect is blended in at 0.6, so changing one copy
 * leaves the others alone.
 */
#include "combat/freeze_material.h"

#include "engine/render/material.h"

namespace Duskreach::Combat {

std::shared_ptr<Engine::Material> MakeFreezeMaterial() {
    auto material = std::make_shared<Engine::Material>("Freeze");
    material->SetColor("_HitEffectColor", Engine::Color{0.55f, 0.85f, 1.f, 1.f});
    material->SetFloat("_HitEffectBlend", 0.6f);
    return material;
}

}  // namespace Duskreach::Combat
