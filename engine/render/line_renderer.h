#pragma once
// A polyline through points, in world space or in the object's space, with a width from start
// to end and a colour gradient along it.
#include "engine/render/gradient.h"
#include "engine/render/renderer_component.h"

#include <vector>

namespace Duskreach::Engine {

struct LineRendererDef {
    std::vector<Vec2> positions{};
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient = Gradient::Constant(Color::White());
    bool loop = false;
    int sortingOrder = 0;
    int sortingLayer = 0;
};

class LineRenderer : public CloneableRenderer<LineRenderer> {
public:
    explicit LineRenderer(const LineRendererDef& def = {});
    LineRenderer(const LineRenderer&) = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec2 position);  // an index out of range is ignored
    Vec2 GetPosition(int index) const;
    void SetPositions(std::vector<Vec2> positions) { positions_ = std::move(positions); }
    const std::vector<Vec2>& positions() const { return positions_; }

    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    const Gradient& colorGradient() const { return gradient_; }
    void SetColorGradient(Gradient g) { gradient_ = std::move(g); }
    void SetColors(Color start, Color end) { gradient_ = Gradient::Between(start, end); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    void Draw(RenderContext& context) override;

private:
    std::vector<Vec2> positions_;
    bool useWorldSpace_;
    float startWidth_;
    float endWidth_;
    Gradient gradient_;
    bool loop_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

}  // namespace Duskreach::Engine
