/*
 * Resolves interface rectangles by climbing the parents to the root canvas and composing one frame
 * per element on the way back down. ResolveFrame does the recursion and ChildOf the arithmetic for
 * a single level. The rectangle, corner and hit queries all start from that walk and keep no
 * result, so a changed anchor, size or rotation shows in the next query, at the cost of a full
 * climb each time.
 */
#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas.h"
#include "engine/core/object.h"
#include "engine/render/detail/component_as.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {

using Detail::FirstComponent;

RectTransformDef RectTransform::Stretch() { return {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}}; }

RectTransformDef RectTransform::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    return {anchor, anchor, pivot, position, size};
}

// Reverses the size formula in ChildOf: in a parent 400 wide with anchors 0 and 1, a wanted width
// of 300 stores 300 - 400 = -100. When no parent frame resolves, parentSize stays 0 and the size
// is stored as it is.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectFrame parent;
    float parentSize = 0.f;
    if (object().parent() && ResolveFrame(*object().parent(), parent))
        parentSize = axis == 0 ? parent.rect.width : parent.rect.height;
    if (axis == 0)
        def_.sizeDelta.x = size - parentSize * (def_.anchorMax.x - def_.anchorMin.x);
    else
        def_.sizeDelta.y = size - parentSize * (def_.anchorMax.y - def_.anchorMin.y);
}

float RectTransform::localRotationZ() const { return object().localRotationZ(); }
void RectTransform::SetLocalRotationZ(float degrees) { object().SetLocalRotationZ(degrees); }
Vec2 RectTransform::localScale() const { return object().localScale().xy(); }
void RectTransform::SetLocalScale(Vec2 s) { object().SetLocalScale({s.x, s.y, object().localScale().z}); }

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The climb goes on after a match, so the outermost canvas replaces any nested one found
    // earlier.
    for (const Object* o = &object(); o; o = o->parent())
        if (Canvas* c = FirstComponent<Canvas>(*o)) found = c;
    return found;
}

RectFrame RectTransform::ChildOf(const RectFrame& parent) const {
    const Rect& p = parent.rect;
    Vec2 aMin{p.x + def_.anchorMin.x * p.width, p.y + def_.anchorMin.y * p.height};
    Vec2 aMax{p.x + def_.anchorMax.x * p.width, p.y + def_.anchorMax.y * p.height};
    Vec2 size = (aMax - aMin) + def_.sizeDelta;
    // The pivot is put at the same share of the anchor span as of the element itself. For a parent
    // with x = -200 and width 400, anchors 0.5 and position 10, the span is empty at 0 and the
    // pivot lands at 10.
    Vec2 pivotPos = aMin + Vec2{(aMax.x - aMin.x) * def_.pivot.x, (aMax.y - aMin.y) * def_.pivot.y} + def_.anchoredPosition;
    Vec3 s = object().localScale();
    RectFrame f;
    // The pivot is the origin of the element's own space, which is what makes the rotation and
    // scale below act about it.
    f.rect = {-size.x * def_.pivot.x, -size.y * def_.pivot.y, size.x, size.y};
    f.toPixels = parent.toPixels * Affine2::TRS(pivotPos, object().localRotationZ(), {s.x, s.y});
    return f;
}

bool ResolveFrame(const Object& o, RectFrame& out) {
    // A root canvas ends the recursion; a nested one falls through and is placed like other
    // elements. If the parents run out first, the result is false and out is left unwritten.
    if (const Canvas* c = FirstComponent<Canvas>(o); c && c->isRootCanvas()) {
        out = c->RootFrame();
        return true;
    }
    const Object* parent = o.parent();
    if (!parent) return false;
    RectFrame pf;
    if (!ResolveFrame(*parent, pf)) return false;
    if (const RectTransform* rt = FirstComponent<RectTransform>(o))
        out = rt->ChildOf(pf);
    else
        out = pf;
    return true;
}

bool RectTransform::Resolve(RectFrame& out) const { return ResolveFrame(object(), out); }

Rect RectTransform::rect() const {
    RectFrame f;
    return Resolve(f) ? f.rect : Rect{};
}

bool RectTransform::GetScreenCorners(Vec2 out[4]) const {
    RectFrame f;
    if (!Resolve(f)) return false;
    IntSize size = object().world().GetService<RenderService>().screenSize();
    const Rect& r = f.rect;
    // Corners are transformed one by one, so a rotated element gives its turned outline and not a
    // bounding box.
    out[0] = PixelsToScreen(f.toPixels.Apply({r.x, r.y}), size);
    out[1] = PixelsToScreen(f.toPixels.Apply({r.x, r.y + r.height}), size);
    out[2] = PixelsToScreen(f.toPixels.Apply({r.x + r.width, r.y + r.height}), size);
    out[3] = PixelsToScreen(f.toPixels.Apply({r.x + r.width, r.y}), size);
    return true;
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    RectFrame f;
    if (!Resolve(f)) return false;
    IntSize size = object().world().GetService<RenderService>().screenSize();
    local = f.toPixels.Inverse().Apply(ScreenToPixels(screen, size));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    RectFrame f;
    // Testing in the element's own space makes rotated and scaled elements hit correctly; points
    // on the edge count as inside.
    return Resolve(f) && ScreenPointToLocal(screen, local) && f.rect.Contains(local);
}

}  // namespace Duskreach::Engine
