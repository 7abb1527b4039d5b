/*
 * Makes the materials for room lighting. Dimmed, Lit and Glow are each built on first use and then
 * shared by every caller, so a change to one shows wherever it is used. NewVariableLit returns a
 * separate material each time, which lets fades run independently.
 */
#include "dungeon/room_materials.h"

#include <algorithm>

namespace Duskreach::Dungeon {

namespace {
constexpr Engine::Color kDimmed{0.32f, 0.32f, 0.42f, 1.f};
constexpr Engine::Color kLit{1.f, 1.f, 1.f, 1.f};

std::shared_ptr<Engine::Material> Make(const char* name, Engine::Color colour, float glow = 1.f) {
    auto m = Engine::Material::Make(name);
    m->SetColor("_Color", colour);
    if (glow != 1.f) m->SetFloat("_GlowGlobal", glow);
    return m;
}
}  // namespace

const std::shared_ptr<Engine::Material>& RoomMaterials::Dimmed() {
    static const auto m = Make("Dimmed", kDimmed);
    return m;
}

const std::shared_ptr<Engine::Material>& RoomMaterials::Lit() {
    static const auto m = Make("Lit", kLit);
    return m;
}

const std::shared_ptr<Engine::Material>& RoomMaterials::Glow() {
    static const auto m = Make("Glow", kLit, 1.25f);
    return m;
}

std::shared_ptr<Engine::Material> RoomMaterials::NewVariableLit() {
    auto m = Make("VariableLit", kDimmed);
    SetSlider(*m, 0.f);
    return m;
}

void RoomMaterials::SetSlider(Engine::Material& material, float value) {
    const float t = std::clamp(value, 0.f, 1.f);
    // The slider property keeps the raw value, while the colour uses the clamped one. Slider 0.5
    // gives red 0.32 + 0.68 × 0.5 = 0.66 and blue 0.42 + 0.58 × 0.5 = 0.71.
    material.SetFloat(kAlphaSlider, value);
    material.SetColor("_Color", {kDimmed.r + (kLit.r - kDimmed.r) * t, kDimmed.g + (kLit.g - kDimmed.g) * t,
                                 kDimmed.b + (kLit.b - kDimmed.b) * t, 1.f});
}

}  // namespace Duskreach::Dungeon
