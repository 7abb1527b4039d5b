/*
 * Records where the object has been and draws that path as one tapering, fading polyline. LateTick
 * drops expired points at the front and appends new ones at the back, so points_ runs from oldest
 * to newest. Draw walks it backwards into three parallel arrays whose storage is reused.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace Duskreach::Engine {

TrailRenderer::TrailRenderer(const TrailRendererDef& def)
    : time_(def.time),
      startWidth_(def.startWidth),
      endWidth_(def.endWidth),
      gradient_(def.colorGradient),
      minVertexDistance_(def.minVertexDistance),
      emitting_(def.emitting) {
    SetSortingOrder(def.sortingOrder);
    SetSortingLayer(def.sortingLayer);
}

// Only the settings are copied; a clone starts without points.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Cloneable(o),
      time_(o.time_),
      startWidth_(o.startWidth_),
      endWidth_(o.endWidth_),
      gradient_(o.gradient_),
      minVertexDistance_(o.minVertexDistance_),
      emitting_(o.emitting_) {}

void TrailRenderer::OnEnable() {
    // Old points would otherwise join the place of disabling to the new one.
    RendererComponent::OnEnable();
    points_.clear();
}

void TrailRenderer::LateTick() {
    double now = Time::time();
    while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
    // Expiry runs before this test, so a trail still fades away after emitting stops.
    if (!emitting_) return;
    Vec2 p = object().position().xy();
    if (points_.empty() || Vec2::Distance(points_.back().position, p) >= minVertexDistance_)
        points_.push_back({p, now});
}

void TrailRenderer::Draw(RenderContext& ctx) {
    // Newest first: the object's current position heads the trail.
    scratchPoints_.clear();
    widths_.clear();
    colors_.clear();
    double now = Time::time();
    auto add = [&](Vec2 p, double born) {
        // Age runs from 0 to 1: with time 0.3 and widths 0.2 to 0, a point 0.15 s old has age 0.5
        // and width 0.1. A zero time would divide by zero.
        float age = time_ > 0.f ? static_cast<float>((now - born) / time_) : 1.f;
        if (age > 1.f) age = 1.f;
        scratchPoints_.push_back(p);
        widths_.push_back(startWidth_ + (endWidth_ - startWidth_) * age);
        colors_.push_back(Shade(gradient_.Evaluate(age)));
    };
    if (emitting_) add(object().position().xy(), now);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // An object at rest sits on its last recorded point, which would make a segment without
        // length.
        if (!scratchPoints_.empty() && Vec2::Distance(scratchPoints_.back(), it->position) < 1e-4f) continue;
        add(it->position, it->born);
    }
    if (scratchPoints_.size() < 2) return;
    ctx.painter.Polyline(scratchPoints_.data(), static_cast<int>(scratchPoints_.size()), widths_.data(), colors_.data(),
                         ctx.worldToPixels);
}

}  // namespace Duskreach::Engine
