#pragma once
// Triangles in one colour filled row by row straight into 32-bit pixels: the pixels whose
// centres lie inside, an edge shared by two triangles giving its pixels to one of them only, so
// a fan (a convex shape) covers each pixel once and blends it once.
#include "engine/core/math.h"
#include "engine/render/graphics_device.h"

#include <cstdint>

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

}  // namespace Duskreach::Engine::Detail
