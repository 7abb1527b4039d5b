#include "engine/render/detail/mask_blit.h"

#include "engine/render/detail/pixel_lanes.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Duskreach::Engine::Detail {
namespace {

// Texel coordinates in 16.16 fixed point: the nearest texel of each pixel's centre, stepping
// one pixel at a time.
struct Walk {
    std::int64_t at = 0, step = 0;
    int last = 0;
    Walk(float t0, float t1, int from, int pixels, int texels, int start) : last(texels - 1) {
        const double per = pixels > 0 ? (static_cast<double>(t1) - t0) / pixels : 0.0;
        step = static_cast<std::int64_t>(std::llround(per * 65536.0));
        at = static_cast<std::int64_t>(std::llround((t0 + (start - from + 0.5) * per) * 65536.0));
    }
    int Texel() const { return std::clamp(static_cast<int>(at >> 16), 0, last); }
};

}  // namespace

void BlitMask(const PixelTarget& t, const AlphaMask& m, const MaskQuad& q, Rgba8 tint, BlendMode mode) {
    if (m.width <= 0 || m.height <= 0 || tint.a == 0) return;
    if (!(q.u0 == q.u0 && q.u1 == q.u1 && q.v0 == q.v0 && q.v1 == q.v1)) return;  // not a number
    const int x0 = std::max(q.x0, t.clip.x), x1 = std::min(q.x1, t.clip.x + t.clip.w);
    const int y0 = std::max(q.y0, t.clip.y), y1 = std::min(q.y1, t.clip.y + t.clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    // The tint's channels in their lanes; a frame with alpha gains it as a blend does (255 there).
    const std::uint64_t color = (static_cast<std::uint64_t>(tint.r) << (2 * t.rShift)) |
                                (static_cast<std::uint64_t>(tint.g) << (2 * t.gShift)) |
                                (static_cast<std::uint64_t>(tint.b) << (2 * t.bShift)) |
                                (t.hasAlpha && mode == BlendMode::Alpha ? 255ull << (2 * t.aShift) : 0ull);
    std::uint8_t alphaOf[256];  // a texel's alpha times the tint's
    for (std::uint32_t a = 0; a < 256; ++a) alphaOf[a] = static_cast<std::uint8_t>(Div255(a * tint.a));
    Walk v(q.v0, q.v1, q.y0, q.y1 - q.y0, m.height, y0);
    if (mode == BlendMode::Additive) {
        // What each texel adds depends on its alpha alone: one table, then a saturating add.
        std::uint32_t gainOf[256];
        for (int a = 0; a < 256; ++a) gainOf[a] = Gather(LanesDiv255(color * alphaOf[a]));
        for (int y = y0; y < y1; ++y, v.at += v.step) {
            const std::uint8_t* texels = m.alpha.data() + static_cast<std::size_t>(v.Texel()) * m.width;
            std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
            Walk u(q.u0, q.u1, q.x0, q.x1 - q.x0, m.width, x0);
            int x = x0;
#if defined(__SSE2__)
            for (; x + 4 <= x1; x += 4) {
                std::uint32_t g[4];
                for (std::uint32_t& gi : g) {
                    gi = gainOf[texels[u.Texel()]];
                    u.at += u.step;
                }
                if ((g[0] | g[1] | g[2] | g[3]) == 0) continue;  // a glow's faint rim adds nothing
                auto* at = reinterpret_cast<__m128i*>(row + x);
                const __m128i gain = _mm_set_epi32(static_cast<int>(g[3]), static_cast<int>(g[2]), static_cast<int>(g[1]),
                                                   static_cast<int>(g[0]));
                _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), gain));
            }
#endif
            for (; x < x1; ++x, u.at += u.step) row[x] = Gather(LanesSaturate(Spread(row[x]) + Spread(gainOf[texels[u.Texel()]])));
        }
        return;
    }
    for (int y = y0; y < y1; ++y, v.at += v.step) {
        const std::uint8_t* texels = m.alpha.data() + static_cast<std::size_t>(v.Texel()) * m.width;
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        Walk u(q.u0, q.u1, q.x0, q.x1 - q.x0, m.width, x0);
        for (int x = x0; x < x1; ++x, u.at += u.step) {
            const std::uint32_t a = alphaOf[texels[u.Texel()]];
            if (a == 0) continue;
            row[x] = Gather(LanesDiv255(Spread(row[x]) * (255 - a) + color * a));
        }
    }
}

}  // namespace Duskreach::Engine::Detail
