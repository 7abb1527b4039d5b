/*
 * Counts what would be drawn and sizes text by a formula, while nothing reaches a screen.
 * BeginFrame zeroes the counters that DrawTriangles and RenderText raise, so they cover one frame.
 * The colour conversion ToRgba8 is defined here too.
 */
#include "engine/render/headless_graphics.h"

#include "engine/render/utf8.h"

#include <algorithm>

namespace Duskreach::Engine {

Rgba8 ToRgba8(Color c) {
    auto q = [](float v) {
        v = std::min(std::max(v, 0.f), 1.f);  // std::clamp's result, without its branches
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
        return static_cast<std::uint8_t>(v * 255.f + 0.5f);
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

void CountCodePoints(std::string_view utf8, int& narrow, int& wide) {
    narrow = wide = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (IsWideCodePoint(cp))
            ++wide;
        else
            ++narrow;
    }
}

void HeadlessGraphics::BeginFrame(Color) { stats_ = {}; }

void HeadlessGraphics::DrawTriangles(const Vertex*, int count, TextureId) {
    if (count <= 0) return;
    stats_.batches += 1;
    stats_.triangles += count / 3;
}

TextImage HeadlessGraphics::RenderText(FontFace face, int pixelSize, std::string_view utf8) {
    Vec2 s = MeasureText(face, pixelSize, utf8);
    stats_.texts += 1;
    return {0, static_cast<int>(s.x), static_cast<int>(s.y)};
}

Vec2 HeadlessGraphics::MeasureText(FontFace, int pixelSize, std::string_view utf8) {
    int narrow = 0, wide = 0;
    CountCodePoints(utf8, narrow, wide);
    // Three narrow and one wide code point at size 20 measure about 20 * 2.8 = 56 by 24.
    return {pixelSize * (0.6f * narrow + 1.f * wide), pixelSize * 1.2f};
}

}  // namespace Duskreach::Engine
