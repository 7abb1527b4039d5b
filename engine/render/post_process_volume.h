#pragma once
// Post-processing as a screen overlay drawn over the world, under the interface: vignette,
// colour tint, and visual stand-ins for bloom and chromatic aberration. The enabled volume
// with the highest priority applies.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::Engine {

struct Vignette {
    bool active = false;
    Color color = Color::Black();
    float intensity = 0.f;   // 0..1
    float smoothness = 0.2f; // 0.01..1
    Vec2 center{0.5f, 0.5f};
};

struct ChromaticAberration {
    bool active = false;
    float intensity = 0.f;  // 0..1
};

struct Bloom {
    bool active = false;
    float intensity = 0.f;  // 0 and up
    Color tint = Color::White();
};

struct ColorAdjustments {
    bool active = false;
    Color colorFilter = Color::White();  // multiplied over the world
};

struct PostProcessDef {
    int priority = 0;
    float weight = 1.f;
    Vignette vignette{};
    ChromaticAberration chromaticAberration{};
    Bloom bloom{};
    ColorAdjustments colorAdjustments{};
};

class PostProcessVolume : public CloneableComponent<PostProcessVolume> {
public:
    explicit PostProcessVolume(const PostProcessDef& def = {})
        : priority(def.priority), weight(def.weight), vignette(def.vignette),
          chromaticAberration(def.chromaticAberration), bloom(def.bloom), colorAdjustments(def.colorAdjustments) {}
    PostProcessVolume(const PostProcessVolume& o) : PostProcessVolume(PostProcessDef{o.priority, o.weight, o.vignette,
                                                                                    o.chromaticAberration, o.bloom,
                                                                                    o.colorAdjustments}) {}

    // Plain settings, changed freely by game code and tweens.
    int priority;
    float weight;  // 0..1, scales every effect
    Vignette vignette;
    ChromaticAberration chromaticAberration;
    Bloom bloom;
    ColorAdjustments colorAdjustments;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Duskreach::Engine
