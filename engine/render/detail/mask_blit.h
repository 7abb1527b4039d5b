#pragma once
// Images that are white throughout (texts, glows) kept as their alpha bytes, and laid tinted
// over 32-bit pixels: upright, stretched by picking the nearest texel, as SDL copies them.
#include "engine/render/detail/span_fill.h"

#include <cstdint>
#include <vector>

namespace Duskreach::Engine::Detail {

struct AlphaMask {
    std::vector<std::uint8_t> alpha;  // rows of width
    int width = 0, height = 0;
    bool smooth = false;  // stretched with linear filtering (SDL's linear scale mode), else nearest
};

// The part [u0, u1) x [v0, v1) of the mask (in texels, may be fractional) over the pixels whose
// centres lie in [x0, x1) x [y0, y1), within the target's clip. Each pixel takes the colour of
// tint with the alpha of its texel times tint's, blended (Alpha) or added (Additive).
struct MaskQuad {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
};
// A smooth mask stretched is first filtered to the pixels' size, as SDL stretches an image into
// one of its own before blending it. The filtered texels are kept in the caller's room: drawn
// again at the same size, with the same part of the mask showing, it lays them in as they are.
// A room tells stretches apart, not masks: keep one room to each mask.
struct StretchRoom {
    AlphaMask filtered;
    bool held = false;
    int width = 0, height = 0;            // the quad's
    int left = 0, top = 0;                // where the part shown starts within it
    int shownWidth = 0, shownHeight = 0;  // the part shown
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
};
void BlitMask(const PixelTarget& target, const AlphaMask& mask, const MaskQuad& quad, Rgba8 tint, BlendMode mode,
              StretchRoom& room);

}  // namespace Duskreach::Engine::Detail
