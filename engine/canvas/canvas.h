#pragma once
// The root of an interface tree. A screen canvas draws over the world (after post-processing),
// ordered by its sorting order; a world canvas is placed by its object like a sprite and sorts
// with the world's renderers (name plates, health bars). The tree is drawn in hierarchy order:
// later siblings and children draw on top. Canvases under another canvas are containers only.
#include "engine/canvas/rect_transform.h"
#include "engine/render/renderer_component.h"

namespace Duskreach::Engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

struct CanvasDef {
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    int sortingLayer = 0;
    // World canvases: size in canvas units (the object's scale turns them into world units).
    Vec2 worldSize{100.f, 100.f};
    Vec2 worldPivot{0.5f, 0.5f};
};

class Canvas : public CloneableRenderer<Canvas> {
public:
    explicit Canvas(const CanvasDef& def = {}) : def_(def) {
        SetSortingOrder(def.sortingOrder);
        SetSortingLayer(def.sortingLayer);
    }
    Canvas(const Canvas&) = default;

    RenderMode renderMode() const { return def_.renderMode; }
    void SetRenderMode(RenderMode m) { def_.renderMode = m; }
    bool isRootCanvas() const;
    // Window pixels per canvas unit (from a CanvasScaler on the same object; 1 without one).
    float scaleFactor() const;
    // The root rectangle's size in canvas units.
    Vec2 size() const;
    RectFrame RootFrame() const;

    RenderPass pass() const override {
        return def_.renderMode == RenderMode::ScreenSpaceOverlay ? RenderPass::Overlay : RenderPass::World;
    }
    void Draw(RenderContext& context) override;
    // Runs the layout groups of the tree; drawing and pointer hits call it first.
    void UpdateLayout();

private:
    CanvasDef def_;
};

// Scales a screen canvas with the window so that one design fits 1280x720 and 1920x1080 alike:
// the scale blends (in log space) between width and height ratios to the reference resolution.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

struct CanvasScalerDef {
    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1.f;          // ConstantPixelSize
};

class CanvasScaler : public CloneableComponent<CanvasScaler> {
public:
    explicit CanvasScaler(const CanvasScalerDef& def = {}) : def_(def) {}
    CanvasScaler(const CanvasScaler& o) : CloneableComponent(o), def_(o.def_) {}
    float ScaleFor(IntSize screen) const;
    CanvasScalerDef& settings() { return def_; }

private:
    CanvasScalerDef def_;
};

// Alpha, interactable and input blocking for a whole subtree; nested groups multiply unless a
// group ignores its parents.
struct CanvasGroupDef {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

class CanvasGroup : public CloneableComponent<CanvasGroup> {
public:
    explicit CanvasGroup(const CanvasGroupDef& def = {})
        : alpha(def.alpha), interactable(def.interactable), blocksRaycasts(def.blocksRaycasts),
          ignoreParentGroups(def.ignoreParentGroups) {}
    CanvasGroup(const CanvasGroup& o)
        : CanvasGroup(CanvasGroupDef{o.alpha, o.interactable, o.blocksRaycasts, o.ignoreParentGroups}) {}

    float alpha;
    bool interactable;
    bool blocksRaycasts;
    bool ignoreParentGroups;
};

// Clips the subtree to this element's rectangle (axis-aligned on screen): scroll view viewports.
class RectMask : public CloneableComponent<RectMask> {
public:
    RectMask() = default;
    RectMask(const RectMask& o) : CloneableComponent(o) {}
};

// What the groups above an object allow: the product of alphas, and whether it may be used
// and hit.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object& object);

// The window-pixel box of a frame's rectangle (for clipping).
IntRect ScreenBounds(const RectFrame& frame);
bool Intersect(const IntRect& a, const IntRect& b, IntRect& out);

}  // namespace Duskreach::Engine
