/*
 * Stores float and colour properties under hashed ids and turns them into the colour to draw. A
 * property block is two short lists searched from the front, and a material is a name plus one
 * such block. ApplyMaterialEffects looks in the renderer's block, then the material, then uses a
 * neutral default, and applies tint, hue, glow, hit flash, dissolve and alpha in that order.
 */
#include "engine/render/material.h"

#include "engine/core/name_hash.h"
#include "engine/render/color_ops.h"

#include <algorithm>
#include <map>

namespace Duskreach::Engine {

int Shader::PropertyToID(std::string_view name) { return NameHash(name); }

void MaterialPropertyBlock::SetFloat(int id, float value) {
    for (auto& [k, v] : floats_)
        if (k == id) {
            v = value;
            return;
        }
    // Reached only when the id is not in the list yet, so ids stay unique and a lookup can stop at
    // its first match.
    floats_.emplace_back(id, value);
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    for (const auto& [k, v] : floats_)
        if (k == id) return v;
    return fallback;
}

bool MaterialPropertyBlock::HasFloat(int id) const {
    return std::any_of(floats_.begin(), floats_.end(), [id](const auto& p) { return p.first == id; });
}

void MaterialPropertyBlock::SetColor(int id, Color value) {
    for (auto& [k, v] : colors_)
        if (k == id) {
            v = value;
            return;
        }
    colors_.emplace_back(id, value);
}

Color MaterialPropertyBlock::GetColor(int id, Color fallback) const {
    for (const auto& [k, v] : colors_)
        if (k == id) return v;
    return fallback;
}

bool MaterialPropertyBlock::HasColor(int id) const {
    return std::any_of(colors_.begin(), colors_.end(), [id](const auto& p) { return p.first == id; });
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    colors_.clear();
}

namespace {
// Instances are copied from a handful of materials over and over; their names are made once.
const std::string& InstanceName(const std::string& source) {
    // A map does not move its elements when others are added, so the references returned here stay
    // valid. Copies rely on that, as they keep a pointer to the string.
    static std::map<std::string, std::string, std::less<>> names;
    auto it = names.find(source);
    if (it == names.end()) it = names.emplace(source, source + " (Instance)").first;
    return it->second;
}
}  // namespace

std::shared_ptr<Material> Material::Make(std::string name) {
    return std::allocate_shared<Material>(Detail::SmallBlockAllocator<Material>{}, std::move(name));
}

std::shared_ptr<Material> Material::CopyOf(const Material& source) {
    auto copy = Make(std::string());
    // The copy's own name stays empty, and name() reads this shared string until SetName resets
    // the pointer. Copying a copy adds the suffix again.
    copy->instanceName_ = &InstanceName(source.name());
    copy->props_ = source.props_;
    return copy;
}

namespace {
// Hashed once during static initialisation, so drawing compares integers only.
const int kColor = NameHash("_Color");
const int kHitBlend = NameHash("_HitEffectBlend");
const int kHitColor = NameHash("_HitEffectColor");
const int kFade = NameHash("_FadeAmount");
const int kBurn = NameHash("_FadeBurnColor");
const int kHsv = NameHash("_HsvShift");
const int kHue = NameHash("_HueShift");
const int kAlpha = NameHash("_Alpha");
const int kAlphaSlider = NameHash("_Alpha_Slider");
const int kAlphaSliderPlain = NameHash("Alpha_Slider");
const int kGlow = NameHash("_GlowGlobal");
}  // namespace

Color Material::color() const { return GetColor(kColor); }
void Material::SetColorProperty(Color c) { SetColor(kColor, c); }

Color ApplyMaterialEffects(Color c, const Material* material, const MaterialPropertyBlock* block) {
    if (!material && (!block || block->isEmpty())) return c;
    auto f = [&](int id, float fallback) {
        // Asking HasFloat first lets a stored 0 in the block win over the material's value.
        if (block && block->HasFloat(id)) return block->GetFloat(id);
        return material ? material->GetFloat(id, fallback) : fallback;
    };
    auto col = [&](int id, Color fallback) {
        if (block && block->HasColor(id)) return block->GetColor(id);
        return material ? material->GetColor(id, fallback) : fallback;
    };
    c = c * col(kColor, Color::White());
    float hue = f(kHsv, 0.f) + f(kHue, 0.f);
    if (hue != 0.f) c = ShiftHue(c, hue);
    float glow = f(kGlow, 1.f);
    if (glow > 1.f) {
        // Glow from 1 to 16 maps to a blend of 0 to 0.85, so it stops short of pure white: 8.5
        // gives 7.5 / 15 * 0.85 = 0.425.
        float t = std::clamp((glow - 1.f) / 15.f, 0.f, 1.f) * 0.85f;
        c = {c.r + (1.f - c.r) * t, c.g + (1.f - c.g) * t, c.b + (1.f - c.b) * t, c.a};
    }
    float hit = std::clamp(f(kHitBlend, 0.f), 0.f, 1.f);
    if (hit > 0.f) {
        Color flash = col(kHitColor, Color::White());
        c = {c.r + (flash.r - c.r) * hit, c.g + (flash.g - c.g) * hit, c.b + (flash.b - c.b) * hit, c.a};
    }
    float fade = std::clamp(f(kFade, 0.f), 0.f, 1.f);
    if (fade > 0.f) {
        Color burn = col(kBurn, Color{1.f, 0.55f, 0.1f, 1.f});
        // Climbs to 0.5 at fade 0.5 and returns to 0 at fade 1. A fade of 0.25 gives 0.5 * 0.75 =
        // 0.375.
        float glowBand = std::min(1.f, fade * 2.f) * (1.f - fade);  // the burn shows mid-dissolve
        c = {c.r + (burn.r - c.r) * glowBand, c.g + (burn.g - c.g) * glowBand, c.b + (burn.b - c.b) * glowBand,
             c.a * (1.f - fade)};
    }
    // The three factors multiply, so one at 0 hides the colour, and the clamps mean they can only
    // lower alpha.
    c.a *= std::clamp(f(kAlpha, 1.f), 0.f, 1.f) * std::clamp(f(kAlphaSlider, 1.f), 0.f, 1.f) *
           std::clamp(f(kAlphaSliderPlain, 1.f), 0.f, 1.f);
    return c;
}

}  // namespace Duskreach::Engine
