#pragma once
// A drawing device that keeps what it was asked to draw: one entry per triangle batch or text,
// with the first vertex's colour, so tests can check what was drawn and in which order.
#include "engine/render/headless_graphics.h"

#include <string>
#include <vector>

namespace Duskreach::Testing {

class RecordingGraphics : public Engine::HeadlessGraphics {
public:
    struct Call {
        enum class Kind { Triangles, Text } kind;
        Engine::Rgba8 color;      // first vertex
        int vertexCount = 0;
        Engine::TextureId texture = 0;
        std::string text;         // for Text
        Engine::Vec2 min, max;    // bounds of the vertices in pixels
    };

    using HeadlessGraphics::HeadlessGraphics;

    void BeginFrame(Engine::Color clear) override;
    void DrawTriangles(const Engine::Vertex* vertices, int count, Engine::TextureId texture) override;
    Engine::TextImage RenderText(Engine::FontFace face, int pixelSize, std::string_view utf8) override;
    bool drawsPixels() const override { return true; }  // it keeps what it is given

    const std::vector<Call>& calls() const { return calls_; }
    // Batches drawn in exactly this colour (0..255 channels).
    int CountColor(Engine::Rgba8 c) const;
    // Index of the first batch in this colour, or -1.
    int IndexOfColor(Engine::Rgba8 c) const;
    std::vector<std::string> texts() const;

private:
    std::vector<Call> calls_;
    std::vector<std::string> textByTexture_;
};

}  // namespace Duskreach::Testing
