#pragma once
// The drawing backend every renderer goes through: coloured (optionally textured) triangles in
// window pixels (origin top left, y down), clip rectangles, text images, pixel read-back.
// SdlGraphics draws with SDL; HeadlessGraphics takes the same calls and draws nothing.
#include "engine/core/math.h"
#include "engine/render/bitmap.h"

#include <cstdint>
#include <string_view>

namespace Duskreach::Engine {

using TextureId = std::uint32_t;  // 0: no texture

struct Vertex {
    Vec2 position;
    Rgba8 color;
    Vec2 uv;
};

struct IntSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const IntSize&) const = default;
};

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Drawing works in window pixels with the origin at the top left, y down. The public screen
// coordinates (pointer positions, Camera and RectTransform screen points, InputService) have
// the origin at the bottom left, y up. These convert between the two.
constexpr Vec2 PixelsToScreen(Vec2 pixels, IntSize size) { return {pixels.x, static_cast<float>(size.height) - pixels.y}; }
constexpr Vec2 ScreenToPixels(Vec2 screen, IntSize size) { return {screen.x, static_cast<float>(size.height) - screen.y}; }

// The two faces of the game's texts. Glyphs a face lacks (Chinese in the standard face) come
// from the CJK face, so no text shows empty boxes.
enum class FontFace { Standard, Alternate };

// White glyphs on a transparent image; the vertex colour tints them.
struct TextImage {
    TextureId texture = 0;
    int width = 0;
    int height = 0;
};

enum class BlendMode { Alpha, Additive, Multiply };

struct FrameStats {
    int batches = 0;    // draw submissions after batching
    int triangles = 0;
    int texts = 0;      // text images drawn
};

Rgba8 ToRgba8(Color c);

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    virtual IntSize outputSize() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    // count is a multiple of 3.
    virtual void DrawTriangles(const Vertex* vertices, int count, TextureId texture) = 0;
    // Applies to the triangles that follow; BeginFrame resets it to Alpha.
    virtual void SetBlendMode(BlendMode mode) = 0;
    // nullptr clears the clip.
    virtual void SetClipRect(const IntRect* rect) = 0;
    virtual TextImage RenderText(FontFace face, int pixelSize, std::string_view utf8) = 0;
    virtual Vec2 MeasureText(FontFace face, int pixelSize, std::string_view utf8) = 0;
    virtual float LineHeight(FontFace face, int pixelSize) = 0;
    // The frame drawn so far; false when the device holds no pixels.
    virtual bool ReadPixels(Bitmap& out) = 0;
    virtual void Present() = 0;
    // A white disc filling the image whose alpha falls evenly from full at its centre to none at
    // its rim: a radial fade drawn as one image instead of a fan of shaded triangles. 0 when
    // the device has none.
    virtual TextureId GlowTexture() { return 0; }
    // False for a device that shows nothing (headless): the painter then builds no triangles.
    virtual bool drawsPixels() const { return true; }

    const FrameStats& stats() const { return stats_; }

protected:
    FrameStats stats_;
};

}  // namespace Duskreach::Engine
