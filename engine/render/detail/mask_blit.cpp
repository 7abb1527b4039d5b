/*
 * Draws an alpha-only mask in one tint onto a 32-bit frame, either blended or added. BlitMask
 * clips the quad and, when a smooth mask changes size, has Stretch filter the visible part first;
 * then Walks map each frame pixel to a texel. The filtered copy stays in the caller's StretchRoom
 * for later calls with the same geometry. Tables indexed by alpha carry the tint, which leaves the
 * inner loops little more than a lookup and a combine.
 */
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
        // start - from skips the clipped pixels, so clipping does not shift the picture. Four
        // texels over eight pixels give per 0.5: the centres fall at 0.25, 0.75, 1.25 and 1.75, so
        // texels 0, 0, 1, 1.
        at = static_cast<std::int64_t>(std::llround((t0 + (start - from + 0.5) * per) * 65536.0));
    }
    // The shift rounds down, below zero as well; the clamp then repeats the edge texel for
    // positions outside the mask.
    int Texel() const { return std::clamp(static_cast<int>(at >> 16), 0, last); }
};

// Texel coordinates of pixel centres for linear filtering, in 16.16 fixed point: the texel at
// or left of each, and the weight of the next one in the low 16 bits.
struct Filter {
    std::int64_t at = 0, step = 0;
    Filter(float t0, float t1, int from, int pixels, int start) {
        const double per = pixels > 0 ? (static_cast<double>(t1) - t0) / pixels : 0.0;
        step = static_cast<std::int64_t>(std::llround(per * 65536.0));
        // The further half texel puts whole numbers on texel centres. At the same scale of 0.5 the
        // first position is -0.25: texel -1 with three quarters of the weight on texel 0, and
        // Stretch clamps both to the edge.
        at = static_cast<std::int64_t>(std::llround((t0 + (start - from + 0.5) * per - 0.5) * 65536.0));
    }
};

// The part of the mask the quad shows in [x0, x1) x [y0, y1), filtered linearly to one texel a pixel.
void Stretch(const AlphaMask& m, const MaskQuad& q, int x0, int y0, int x1, int y1, AlphaMask& out) {
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.smooth = false;
    // The caller's buffer is reused; the loops below write every texel of it.
    out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
    const int lastX = m.width - 1, lastY = m.height - 1;
    Filter v(q.v0, q.v1, q.y0, q.y1 - q.y0, y0);
    for (int y = 0; y < out.height; ++y, v.at += v.step) {
        const int ty = static_cast<int>(v.at >> 16);
        const std::uint32_t wy = static_cast<std::uint32_t>((v.at >> 8) & 0xFF);
        const std::uint8_t* r0 = m.alpha.data() + static_cast<std::size_t>(std::clamp(ty, 0, lastY)) * m.width;
        const std::uint8_t* r1 = m.alpha.data() + static_cast<std::size_t>(std::clamp(ty + 1, 0, lastY)) * m.width;
        std::uint8_t* to = out.alpha.data() + static_cast<std::size_t>(y) * out.width;
        Filter u(q.u0, q.u1, q.x0, q.x1 - q.x0, x0);
        for (int x = 0; x < out.width; ++x, u.at += u.step) {
            const int tx = static_cast<int>(u.at >> 16);
            const std::uint32_t wx = static_cast<std::uint32_t>((u.at >> 8) & 0xFF);
            const int a = std::clamp(tx, 0, lastX), b = std::clamp(tx + 1, 0, lastX);
            const std::uint32_t top = r0[a] * (256 - wx) + r0[b] * wx, bottom = r1[a] * (256 - wx) + r1[b] * wx;
            // Weights are 8 bits and each pair sums to 256, so both directions together scale by
            // 65536: the shift takes that out and 32768 rounds to nearest. Full alpha throughout
            // stays 255 and nothing overflows 32 bits.
            to[x] = static_cast<std::uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
    }
}

#if defined(__SSE2__)
// Four pixels gain four colours, each channel cut at 255; a glow's faint rim, adding nothing,
// is neither read nor written.
inline void AddFour(std::uint32_t* pixels, const std::uint32_t* gains) {
    if ((gains[0] | gains[1] | gains[2] | gains[3]) == 0) return;
    auto* at = reinterpret_cast<__m128i*>(pixels);
    // Unaligned loads and stores, since a row may start at any pixel.
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(gains))));
}
#endif

}  // namespace

void BlitMask(const PixelTarget& t, const AlphaMask& source, const MaskQuad& quad, Rgba8 tint, BlendMode mode,
              StretchRoom& room) {
    if (source.width <= 0 || source.height <= 0 || tint.a == 0) return;
    // Only NaN differs from itself, and rounding one to an integer has no defined result.
    if (!(quad.u0 == quad.u0 && quad.u1 == quad.u1 && quad.v0 == quad.v0 && quad.v1 == quad.v1)) return;  // not a number
    const int x0 = std::max(quad.x0, t.clip.x), x1 = std::min(quad.x1, t.clip.x + t.clip.w);
    const int y0 = std::max(quad.y0, t.clip.y), y1 = std::min(quad.y1, t.clip.y + t.clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    // The inner fabs lets a mirrored quad at its own size count as not stretched, so it goes
    // straight to the nearest-texel path.
    const bool stretched = std::fabs(std::fabs(quad.u1 - quad.u0) - static_cast<float>(quad.x1 - quad.x0)) > 1e-3f ||
                           std::fabs(std::fabs(quad.v1 - quad.v0) - static_cast<float>(quad.y1 - quad.y0)) > 1e-3f;
    const AlphaMask* mask = &source;
    MaskQuad q = quad;
    if (source.smooth && stretched) {
        // The key is geometry alone, with clipping measured from the quad's corner, so a quad that
        // merely moves keeps its copy. The mask is not compared: a room serves one mask, and held
        // must be cleared when that mask's content changes.
        const bool held = room.held && room.width == quad.x1 - quad.x0 && room.height == quad.y1 - quad.y0 &&
                          room.left == x0 - quad.x0 && room.top == y0 - quad.y0 && room.shownWidth == x1 - x0 &&
                          room.shownHeight == y1 - y0 && room.u0 == quad.u0 && room.v0 == quad.v0 && room.u1 == quad.u1 &&
                          room.v1 == quad.v1;
        if (!held) {
            Stretch(source, quad, x0, y0, x1, y1, room.filtered);
            room.held = true;
            room.width = quad.x1 - quad.x0;
            room.height = quad.y1 - quad.y0;
            room.left = x0 - quad.x0;
            room.top = y0 - quad.y0;
            room.shownWidth = x1 - x0;
            room.shownHeight = y1 - y0;
            room.u0 = quad.u0;
            room.v0 = quad.v0;
            room.u1 = quad.u1;
            room.v1 = quad.v1;
        }
        mask = &room.filtered;
        // The copy covers just the visible rectangle, already scaled and mirrored, so from here on
        // it maps one texel to one pixel.
        q = {x0, y0, x1, y1, 0.f, 0.f, static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    }
    const AlphaMask& m = *mask;
    // The tint's channels in their lanes; a frame with alpha gains it as a blend does (255 there).
    const std::uint64_t color = (static_cast<std::uint64_t>(tint.r) << (2 * t.rShift)) |
                                (static_cast<std::uint64_t>(tint.g) << (2 * t.gShift)) |
                                (static_cast<std::uint64_t>(tint.b) << (2 * t.bShift)) |
                                (t.hasAlpha && mode == BlendMode::Alpha ? 255ull << (2 * t.aShift) : 0ull);
    std::uint8_t alphaOf[256];  // a texel's alpha times the tint's
    for (std::uint32_t a = 0; a < 256; ++a) alphaOf[a] = static_cast<std::uint8_t>(Div255(a * tint.a));
    Walk v(q.v0, q.v1, q.y0, q.y1 - q.y0, m.height, y0);
    // Every row walks the same columns: their texels found once (for as wide as a frame gets).
    constexpr int kMostColumns = 4096;
    std::uint16_t columns[kMostColumns];
    // Column indexes are kept in 16 bits in a fixed array; wider spans or masks step u along each
    // row instead.
    const bool listed = x1 - x0 <= kMostColumns && m.width <= 0xFFFF;
    if (listed) {
        Walk u(q.u0, q.u1, q.x0, q.x1 - q.x0, m.width, x0);
        for (int x = x0; x < x1; ++x, u.at += u.step) columns[x - x0] = static_cast<std::uint16_t>(u.Texel());
    }
    if (mode == BlendMode::Additive) {
        // What each texel adds depends on its alpha alone: one table, then a saturating add.
        std::uint32_t gainOf[256];
        // A channel of 200 at alpha 51 adds 200 * 51 / 255 = 40. The alpha lane is 0 in this mode,
        // so the frame's alpha stays as it was.
        for (int a = 0; a < 256; ++a) gainOf[a] = Gather(LanesDiv255(color * alphaOf[a]));
        for (int y = y0; y < y1; ++y, v.at += v.step) {
            const std::uint8_t* texels = m.alpha.data() + static_cast<std::size_t>(v.Texel()) * m.width;
            // Pitch counts pixels here, not bytes.
            std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
            Walk u(q.u0, q.u1, q.x0, q.x1 - q.x0, m.width, x0);
            int x = x0;
#if defined(__SSE2__)
            for (; listed && x + 4 <= x1; x += 4) {
                const std::uint16_t* c = columns + (x - x0);
                const std::uint32_t g[4] = {gainOf[texels[c[0]]], gainOf[texels[c[1]]], gainOf[texels[c[2]]],
                                            gainOf[texels[c[3]]]};
                AddFour(row + x, g);
            }
            // Moves u past the columns the list has drawn. Without a list x is still x0, nothing
            // is added, and the next loop takes the row four at a time.
            u.at += u.step * (x - x0);
            for (; x + 4 <= x1; x += 4) {
                std::uint32_t g[4];
                for (std::uint32_t& gi : g) {
                    gi = gainOf[texels[u.Texel()]];
                    u.at += u.step;
                }
                AddFour(row + x, g);
            }
#endif
            // The last three pixels at most, or the whole row without SSE2, with the same cut at
            // 255.
            for (; x < x1; ++x, u.at += u.step) row[x] = Gather(LanesSaturate(Spread(row[x]) + Spread(gainOf[texels[u.Texel()]])));
        }
        return;
    }
    for (int y = y0; y < y1; ++y, v.at += v.step) {
        const std::uint8_t* texels = m.alpha.data() + static_cast<std::size_t>(v.Texel()) * m.width;
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        if (listed) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t a = alphaOf[texels[columns[x - x0]]];
                // Fully transparent texels leave the frame pixel unread and unwritten.
                if (a == 0) continue;
                // The two weights sum to 255: a frame channel of 100 under a tint of 200 at alpha
                // 51 becomes (100 * 204 + 200 * 51) / 255 = 120.
                row[x] = Gather(LanesDiv255(Spread(row[x]) * (255 - a) + color * a));
            }
            continue;
        }
        // The same blend for spans without a column list, each texel found by stepping u. The step
        // in the loop header also runs after continue, so skipped pixels keep u in line.
        Walk u(q.u0, q.u1, q.x0, q.x1 - q.x0, m.width, x0);
        for (int x = x0; x < x1; ++x, u.at += u.step) {
            const std::uint32_t a = alphaOf[texels[u.Texel()]];
            if (a == 0) continue;
            row[x] = Gather(LanesDiv255(Spread(row[x]) * (255 - a) + color * a));
        }
    }
}

}  // namespace Duskreach::Engine::Detail
