#pragma once
// A device that takes every call and draws nothing; texts are measured by a fixed advance.
#include "engine/render/graphics_device.h"

namespace Duskreach::Engine {

class HeadlessGraphics : public GraphicsDevice {
public:
    explicit HeadlessGraphics(IntSize size = {1280, 720}) : size_(size) {}

    void SetOutputSize(IntSize size) { size_ = size; }
    IntSize outputSize() const override { return size_; }
    void BeginFrame(Color clear) override;
    void DrawTriangles(const Vertex* vertices, int count, TextureId texture) override;
    void SetClipRect(const IntRect*) override {}
    void SetBlendMode(BlendMode) override {}
    TextImage RenderText(FontFace face, int pixelSize, std::string_view utf8) override;
    Vec2 MeasureText(FontFace face, int pixelSize, std::string_view utf8) override;
    float LineHeight(FontFace, int pixelSize) override { return pixelSize * 1.2f; }
    bool ReadPixels(Bitmap&) override { return false; }
    void Present() override {}
    bool drawsPixels() const override { return false; }

private:
    IntSize size_;
};

// Counts UTF-8 code points, CJK ones separately (they are about twice as wide).
void CountCodePoints(std::string_view utf8, int& narrow, int& wide);

}  // namespace Duskreach::Engine
