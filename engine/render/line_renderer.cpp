/*
 * Holds a list of points and, on each draw, works out a width and a colour per point before
 * handing them to the painter as one polyline. The width and colour arrays are members, so their
 * storage carries over between draws.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/object.h"

namespace Duskreach::Engine {

LineRenderer::LineRenderer(const LineRendererDef& def)
    : positions_(def.positions),
      useWorldSpace_(def.useWorldSpace),
      startWidth_(def.startWidth),
      endWidth_(def.endWidth),
      gradient_(def.colorGradient),
      loop_(def.loop) {
    SetSortingOrder(def.sortingOrder);
    SetSortingLayer(def.sortingLayer);
}

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vec2 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
}

Vec2 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vec2{};
}

void LineRenderer::Draw(RenderContext& ctx) {
    int n = positionCount();
    if (n < 2) return;
    widths_.resize(static_cast<std::size_t>(n));
    colors_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Goes by index, not distance: five points give 0, 0.25, 0.5, 0.75 and 1 however they are
        // spaced. The return above for n < 2 keeps the divisor from being 0.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        widths_[i] = startWidth_ + (endWidth_ - startWidth_) * t;
        colors_[i] = Shade(gradient_.Evaluate(t));
    }
    Affine2 toPixels = useWorldSpace_ ? ctx.worldToPixels : ctx.worldToPixels * WorldMatrix(object());
    ctx.painter.Polyline(positions_.data(), n, widths_.data(), colors_.data(), toPixels, loop_);
}

}  // namespace Duskreach::Engine
