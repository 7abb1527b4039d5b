#pragma once
// The base of drawn interface elements (images, labels): a colour, a material, and whether it
// takes pointer hits. An element's alpha 0 still takes hits: only a group's blocksRaycasts or
// raycastTarget turn that off.
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"

#include <memory>

namespace Duskreach::Engine {

struct CanvasPaint {
    Painter& painter;
    RectFrame frame;
    float alpha = 1.f;         // the groups' product
    float pixelsPerUnit = 1.f; // window pixels per canvas unit here
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    // Set by a button or other selectable for its pressed and disabled looks.
    void SetTransitionTint(Color c) { tint_ = c; }

    // The colour drawn: colour, transition tint, group alpha and material.
    Color FinalColor(float groupAlpha) const;
    // Whether a point (in the element's own space) hits it.
    virtual bool HitTest(const RectFrame& frame, Vec2 local) const { return frame.rect.Contains(local); }
    virtual void Paint(CanvasPaint& paint) = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic& o)
        : Component(), color_(o.color_), raycastTarget_(o.raycastTarget_), material_(o.material_) {}

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    Color tint_ = Color::White();
};

}  // namespace Duskreach::Engine
