#pragma once
// Materials: named float and colour properties that renderers carry out as colour effects.
// The game has no shaders; these properties are understood:
//   "_Color"            colour multiplied in
//   "_HitEffectBlend"   0..1, blends toward "_HitEffectColor" (white by default): the hit flash
//   "_FadeAmount"       0..1, dissolves: fades out through "_FadeBurnColor"
//   "_HsvShift", "_HueShift"  hue rotation in degrees
//   "_Alpha", "_Alpha_Slider", "Alpha_Slider"  alpha multipliers
//   "_GlowGlobal"       1 = normal; larger values brighten toward white
// Any other property is stored and read back, for game code that interprets it.
#include "engine/core/detail/small_blocks.h"
#include "engine/core/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

class Shader {
public:
    // Stable for a name; compute it once and keep it.
    static int PropertyToID(std::string_view name);
};

// A set of property overrides, for a material or for one renderer.
class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    float GetFloat(int id, float fallback = 0.f) const;
    float GetFloat(std::string_view name, float fallback = 0.f) const { return GetFloat(Shader::PropertyToID(name), fallback); }
    bool HasFloat(int id) const;
    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    Color GetColor(int id, Color fallback = Color::White()) const;
    bool HasColor(int id) const;
    void Clear();
    bool isEmpty() const { return floats_.empty() && colors_.empty(); }

private:
    // From the recycled small blocks: renderers' own blocks and materials come and go in play.
    std::vector<std::pair<int, float>, Detail::SmallBlockAllocator<std::pair<int, float>>> floats_;
    std::vector<std::pair<int, Color>, Detail::SmallBlockAllocator<std::pair<int, Color>>> colors_;
};

class Material {
public:
    explicit Material(std::string name = "Default") : name_(std::move(name)) {}
    // A new material, held in a recycled small block.
    static std::shared_ptr<Material> Make(std::string name = "Default");
    // A new material with the same properties (a renderer's own instance), named
    // "<source's name> (Instance)".
    static std::shared_ptr<Material> CopyOf(const Material& source);

    const std::string& name() const { return instanceName_ ? *instanceName_ : name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        instanceName_ = nullptr;
    }
    void SetFloat(int id, float value) { props_.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { props_.SetFloat(name, value); }
    float GetFloat(int id, float fallback = 0.f) const { return props_.GetFloat(id, fallback); }
    float GetFloat(std::string_view name, float fallback = 0.f) const { return props_.GetFloat(name, fallback); }
    bool HasFloat(int id) const { return props_.HasFloat(id); }
    void SetColor(int id, Color value) { props_.SetColor(id, value); }
    void SetColor(std::string_view name, Color value) { props_.SetColor(name, value); }
    Color GetColor(int id, Color fallback = Color::White()) const { return props_.GetColor(id, fallback); }
    Color color() const;
    void SetColorProperty(Color c);  // "_Color"
    const MaterialPropertyBlock& properties() const { return props_; }

private:
    std::string name_;
    const std::string* instanceName_ = nullptr;  // a copy's name, made once per source name and kept
    MaterialPropertyBlock props_;
};

// The colour a renderer draws after its material and its own property block (the block wins).
Color ApplyMaterialEffects(Color base, const Material* material, const MaterialPropertyBlock* block);

}  // namespace Duskreach::Engine
