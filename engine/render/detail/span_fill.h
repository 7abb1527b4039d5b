#pragma once
// Triangles in one colour filled row by row straight into 32-bit pixels: the pixels whose
// centres lie inside, an edge shared by two triangles giving its pixels to one of them only, so
// a fan (a convex shape) covers each pixel once and blends it once.
#include "engine/core/math.h"
#include "engine/render/graphics_device.h"

#include <cstdint>
#include <vector>

namespace Duskreach::Engine::Detail {

struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;
    bool hasAlpha = true;
    IntRect clip;  // within the pixels
};

// Opaque colours are written; others blended (Alpha) or added (Additive) as SDL does.
void FillTriangle(const PixelTarget& target, Vec2 a, Vec2 b, Vec2 c, Rgba8 color, BlendMode mode);

// The two triangles (a, b, c) and (a, c, d) of an upright rectangle a b c d as FillTriangle fills
// them, given its opposite corners a and c: every pixel whose centre lies in the box its corners
// make, cut toward zero, filled or blended once, a row a span.
void FillBox(const PixelTarget& target, Vec2 a, Vec2 c, Rgba8 color, BlendMode mode);

// The triangles (fan[0], fan[k], fan[k + 1]) for k = 1 .. points - 2, as a convex shape is written:
// the pixels FillTriangle gives each, filled or blended as it would, but a row at a time,
// one span a row wherever the triangles meet edge to edge along it.
void FillFan(const PixelTarget& target, const Vec2* fan, int points, Rgba8 color, BlendMode mode);

// One see-through shape in one colour whose triangles may overlap (rings, strokes): each pixel
// any of them covers (as FillTriangle picks them) blended or added once. spans is room kept
// by the caller.
struct PixelSpan {
    int y = 0, from = 0, to = 0;
};
void FillShape(const PixelTarget& target, const Vertex* corners, int count, Rgba8 color, BlendMode mode,
               std::vector<PixelSpan>& spans);

}  // namespace Duskreach::Engine::Detail
