#pragma once
// A 2D light: a soft additive glow around its object (torches, portals, door lights). The
// intensity scales its brightness; 0 turns it off.
#include "engine/render/renderer_component.h"

namespace Duskreach::Engine {

struct Light2DDef {
    Color color{1.f, 0.85f, 0.6f, 1.f};
    float intensity = 1.f;
    float radius = 3.f;   // world units
    int sortingOrder = 100;
    int sortingLayer = 0;
};

class Light2D : public CloneableRenderer<Light2D> {
public:
    explicit Light2D(const Light2DDef& def = {}) : def_(def) {
        SetSortingOrder(def.sortingOrder);
        SetSortingLayer(def.sortingLayer);
    }
    Light2D(const Light2D&) = default;

    float intensity() const { return def_.intensity; }
    void SetIntensity(float i) { def_.intensity = i < 0.f ? 0.f : i; }
    Color color() const { return def_.color; }
    void SetColor(Color c) { def_.color = c; }
    float radius() const { return def_.radius; }
    void SetRadius(float r) { def_.radius = r < 0.f ? 0.f : r; }

    void Draw(RenderContext& context) override;

private:
    Light2DDef def_;
};

}  // namespace Duskreach::Engine
