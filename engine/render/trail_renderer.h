#pragma once
// A fading trail behind a moving object: points are recorded while emitting and live for a
// given time; width and colour run from the newest point to the oldest.
#include "engine/render/gradient.h"
#include "engine/render/renderer_component.h"

#include <deque>
#include <vector>

namespace Duskreach::Engine {

struct TrailRendererDef {
    float time = 0.3f;              // seconds a point lives
    float startWidth = 0.2f;
    float endWidth = 0.f;
    Gradient colorGradient = Gradient::Between(Color::White(), Color::Clear());
    float minVertexDistance = 0.05f;
    bool emitting = true;
    int sortingOrder = 0;
    int sortingLayer = 0;
};

class TrailRenderer : public CloneableRenderer<TrailRenderer> {
public:
    explicit TrailRenderer(const TrailRendererDef& def = {});
    TrailRenderer(const TrailRenderer& o);

    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    float time() const { return time_; }
    void SetTime(float t) { time_ = t; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void SetColorGradient(Gradient g) { gradient_ = std::move(g); }
    // Drops every recorded point (after a teleport).
    void Clear() { points_.clear(); }
    int pointCount() const { return static_cast<int>(points_.size()); }

    void Draw(RenderContext& context) override;

protected:
    void LateTick() override;
    void OnEnable() override;

private:
    struct Point {
        Vec2 position;
        double born;
    };
    float time_;
    float startWidth_;
    float endWidth_;
    Gradient gradient_;
    float minVertexDistance_;
    bool emitting_;
    std::deque<Point> points_;
    std::vector<Vec2> scratchPoints_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

}  // namespace Duskreach::Engine
