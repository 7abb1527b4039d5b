/*
 * Measures, lays out and draws a tree of interface objects from its root canvas. Draw first runs
 * the layout groups, then builds the root frame and walks the hierarchy, handing frame, alpha and
 * clip down from parent to child. A frame joins a rectangle in canvas units to a matrix that maps
 * it to window pixels. GroupStateOf gathers group settings for a single object by walking up
 * instead of down.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_parts.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_group.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/detail/component_as.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Duskreach::Engine {

using Detail::FirstComponent;

bool Canvas::isRootCanvas() const {
    for (const Object* o = object().parent(); o; o = o->parent())
        if (FirstComponent<Canvas>(*o)) return false;
    return true;
}

float CanvasScaler::ScaleFor(IntSize screen) const {
    if (def_.mode == ScaleMode::ConstantPixelSize) return std::max(0.01f, def_.scaleFactor);
    if (screen.width <= 0 || screen.height <= 0 || def_.referenceResolution.x <= 0.f || def_.referenceResolution.y <= 0.f)
        return 1.f;
    // Blending logarithms makes half and double cancel out. For a 1920x540 window, a 1920x1080
    // reference and a match of 0.5, lw is 0 and lh is -1, giving 2^-0.5, about 0.71.
    float lw = std::log2(screen.width / def_.referenceResolution.x);
    float lh = std::log2(screen.height / def_.referenceResolution.y);
    float m = std::clamp(def_.matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
    if (def_.renderMode == RenderMode::WorldSpace) return 1.f;
    const CanvasScaler* s = FirstComponent<CanvasScaler>(object());
    return s ? s->ScaleFor(object().world().GetService<RenderService>().screenSize()) : 1.f;
}

Vec2 Canvas::size() const {
    if (def_.renderMode == RenderMode::WorldSpace) {
        if (const RectTransform* rt = FirstComponent<RectTransform>(object())) return rt->sizeDelta();
        return def_.worldSize;
    }
    IntSize s = object().world().GetService<RenderService>().screenSize();
    float k = scaleFactor();
    return {s.width / k, s.height / k};
}

RectFrame Canvas::RootFrame() const {
    RectFrame f;
    Vec2 sz = size();
    if (def_.renderMode == RenderMode::WorldSpace) {
        Vec2 pivot = def_.worldPivot;
        if (const RectTransform* rt = FirstComponent<RectTransform>(object())) pivot = rt->pivot();
        // Places the pivot at the origin: a width of 100 with pivot 0.5 spans -50 to 50.
        f.rect = {-sz.x * pivot.x, -sz.y * pivot.y, sz.x, sz.y};
        const Camera* cam = Camera::main();
        Affine2 worldToPixels = cam ? cam->worldToPixels() : Affine2::Identity();
        f.toPixels = worldToPixels * WorldMatrix(object());
        return f;
    }
    IntSize s = object().world().GetService<RenderService>().screenSize();
    float k = scaleFactor();
    f.rect = {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    // The origin is the window's centre, and y is flipped because window pixels grow downwards. At
    // 1280x720 and k 2/3 the top left corner (-960, 540) lands on pixel (0, 0).
    f.toPixels = {k, 0.f, 0.f, -k, s.width * 0.5f, s.height * 0.5f};
    return f;
}

GroupState GroupStateOf(const Object& object) {
    GroupState st;
    for (const Object* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = FirstComponent<CanvasGroup>(*o);
        if (!g || !g->enabled()) continue;
        st.alpha *= g->alpha;
        st.interactable = st.interactable && g->interactable;
        st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
        // This group's own values have been applied; only those above it are left out.
        if (g->ignoreParentGroups) break;
    }
    return st;
}

IntRect ScreenBounds(const RectFrame& f) {
    const Rect& r = f.rect;
    Vec2 c[4] = {f.toPixels.Apply({r.x, r.y}), f.toPixels.Apply({r.x + r.width, r.y}),
                 f.toPixels.Apply({r.x, r.y + r.height}), f.toPixels.Apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Rounds outwards so that partly covered pixels count: 10.2 to 20.7 gives x 10 and width 11.
    int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

bool Intersect(const IntRect& a, const IntRect& b, IntRect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Written only after both inputs are read, so out may be one of them, as in DrawNode.
    // Rectangles that merely touch give an empty result and false.
    out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

namespace {

void LayoutNode(Object& o) {
    if (!o.activeSelf()) return;
    if (LayoutGroup* g = PartsOf(o).layout; g && g->enabled()) g->Arrange();
    for (Object* child : o.children()) LayoutNode(*child);
}

struct DrawState {
    Painter& painter;
    GraphicsDevice& device;
    bool clipped = false;
    IntRect clip{};
};

// alpha is passed by value, so a group affects this object and its subtree but not siblings. Own
// graphics are painted before the mask sets its clip, so the mask cuts only the children.
void DrawNode(Object& o, const CanvasParts& parts, const RectFrame& frame, float alpha, DrawState& st) {
    ForEachGroup(o, parts, [&](const CanvasGroup& g) {
        if (g.enabled()) alpha = g.ignoreParentGroups ? g.alpha : alpha * g.alpha;
    });
    if (alpha <= 0.f) return;
    if (parts.graphic) {
        const float ppu = frame.toPixels.AverageScale();
        ForEachGraphic(o, parts, [&](Graphic& g) {
            if (!g.enabled()) return;
            CanvasPaint paint{st.painter, frame, alpha, ppu};
            g.Paint(paint);
        });
    }
    bool restore = false;
    IntRect saved = st.clip;
    bool savedClipped = st.clipped;
    if (const RectMask* m = parts.mask; m && m->enabled()) {
        IntRect r = ScreenBounds(frame);
        // Neither st nor the device has changed yet, so there is nothing to restore.
        if (st.clipped && !Intersect(st.clip, r, r)) return;  // nothing of the subtree shows
        st.clip = r;
        st.clipped = true;
        st.device.SetClipRect(&st.clip);
        restore = true;
    }
    for (Object* child : o.children()) {
        if (!child->activeSelf()) continue;
        const CanvasParts childParts = PartsOf(*child);
        DrawNode(*child, childParts, childParts.rect ? childParts.rect->ChildOf(frame) : frame, alpha, st);
    }
    if (restore) {
        // Siblings drawn later need the outer clip back; null lifts clipping when there was none.
        st.clip = saved;
        st.clipped = savedClipped;
        st.device.SetClipRect(savedClipped ? &st.clip : nullptr);
    }
}

}  // namespace

void Canvas::UpdateLayout() {
    // Most trees hold no working layout group (the HUD, an inactive window): the world's list of
    // them says so without walking every node, as drawing and each pointer scan would.
    Object& top = object();
    thread_local std::vector<LayoutGroup*> groups;
    top.world().FindObjectsOfType(groups, true);
    bool any = false;
    // A group counts if every object from it up to top is active: the climb stops early at an
    // inactive one and does not test top itself, hence the check after it.
    for (const LayoutGroup* g : groups) {
        if (!g->enabled()) continue;
        const Object* o = &g->object();
        while (o && o != &top && o->activeSelf()) o = o->parent();
        if (o == &top && top.activeSelf()) {
            any = true;
            break;
        }
    }
    if (any) LayoutNode(top);
}

void Canvas::Draw(RenderContext& ctx) {
    // A nested canvas is drawn by its root's walk, so drawing it here too would paint it twice.
    if (!isRootCanvas()) return;
    UpdateLayout();
    DrawState st{ctx.painter, ctx.painter.device()};
    RectFrame root = RootFrame();
    // Uses the mapping of the context being drawn instead of RootFrame's main camera.
    if (def_.renderMode == RenderMode::WorldSpace) root.toPixels = ctx.worldToPixels * WorldMatrix(object());
    DrawNode(object(), PartsOf(object()), root, 1.f, st);
}

}  // namespace Duskreach::Engine
