#pragma once
// The layout rectangle of an interface element, placed inside its parent's rectangle:
// anchors (0..1 of the parent, bottom left to top right), a pivot (0..1 of itself), an anchored
// position (pivot to anchor reference) and a size delta (size beyond the anchors' span).
// Canvas units run right and up. Rotation and scale come from the object's transform
// (local z rotation and local scale), about the pivot.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/affine2.h"

namespace Duskreach::Engine {

class Canvas;

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// A resolved element: its rectangle in its own space (origin at the pivot) and the transform
// from that space to window pixels (drawing pixels: origin top left).
struct RectFrame {
    Rect rect;
    Affine2 toPixels;
};

struct RectTransformDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.f, 100.f};
};

class RectTransform : public CloneableComponent<RectTransform> {
public:
    explicit RectTransform(const RectTransformDef& def = {}) : def_(def) {}
    RectTransform(const RectTransform& o) : CloneableComponent(o), def_(o.def_) {}
    // Fills the parent (anchors 0..1, no size delta).
    static RectTransformDef Stretch();
    // A fixed-size box anchored at one point of the parent.
    static RectTransformDef At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

    Vec2 anchorMin() const { return def_.anchorMin; }
    void SetAnchorMin(Vec2 v) { def_.anchorMin = v; }
    Vec2 anchorMax() const { return def_.anchorMax; }
    void SetAnchorMax(Vec2 v) { def_.anchorMax = v; }
    Vec2 pivot() const { return def_.pivot; }
    void SetPivot(Vec2 v) { def_.pivot = v; }
    Vec2 anchoredPosition() const { return def_.anchoredPosition; }
    void SetAnchoredPosition(Vec2 v) { def_.anchoredPosition = v; }
    Vec2 sizeDelta() const { return def_.sizeDelta; }
    void SetSizeDelta(Vec2 v) { def_.sizeDelta = v; }
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    float localRotationZ() const;
    void SetLocalRotationZ(float degrees);
    Vec2 localScale() const;
    void SetLocalScale(Vec2 scale);

    // The root canvas above (or on) this object; nullptr when none.
    Canvas* canvas() const;
    // Resolved through the parents up to the canvas; false when not under a canvas.
    bool Resolve(RectFrame& out) const;
    // The rectangle in its own space; empty when not under a canvas.
    Rect rect() const;
    // Corners in screen coordinates (origin bottom left): bottom left, top left, top right,
    // bottom right of the rectangle.
    bool GetScreenCorners(Vec2 out[4]) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in this element's own space (origin at the pivot).
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    // This element's frame inside a parent frame.
    RectFrame ChildOf(const RectFrame& parent) const;

private:
    RectTransformDef def_;
};

// The frame of any object under a canvas: its RectTransform's, the canvas root's, or for a
// plain object the frame of the nearest parent that has one.
bool ResolveFrame(const Object& object, RectFrame& out);

}  // namespace Duskreach::Engine
