#include "engine/render/detail/span_fill.h"

#include "engine/render/detail/pixel_lanes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Duskreach::Engine::Detail {
namespace {

struct Edge {
    Vec2 p, q;  // p above q; both triangles sharing an edge order it alike, so meet it alike
    bool Crosses(float y) const { return p.y <= y && y < q.y; }
    float XAt(float y) const { return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y); }
};

Edge MakeEdge(Vec2 a, Vec2 b) {
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    return {a, b};
}

// Left to itself the compiler stores one pixel at a time here.
void FillSpan(std::uint32_t* row, int from, int to, std::uint32_t value) {
    int x = from;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; x + 4 <= to; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
    for (; x < to; ++x) row[x] = value;
}

void BlendSpan(std::uint32_t* row, int from, int to, const PixelTarget& t, Rgba8 c, BlendMode mode) {
    const std::uint32_t a = c.a, ia = 255 - a;
    const std::uint32_t sr = c.r * a, sg = c.g * a, sb = c.b * a;
    int x = from;
    if (mode == BlendMode::Additive) {
        // Each channel gains its share, cut at 255; alpha (or a spare byte) is kept.
        const std::uint32_t add = (Div255(sr) << t.rShift) | (Div255(sg) << t.gShift) | (Div255(sb) << t.bShift);
#if defined(__SSE2__)
        const __m128i gain = _mm_set1_epi32(static_cast<int>(add));
        for (; x + 4 <= to; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), gain));
        }
#endif
        for (; x < to; ++x) row[x] = Gather(LanesSaturate(Spread(row[x]) + Spread(add)));
        return;
    }
    // All four bytes at once, each (source * a + byte * (255 - a)) / 255 rounded; alpha gains
    // a * 255 the same way (a + alpha * (255 - a) / 255); a spare byte keeps nothing of note.
    const std::uint64_t lanes = (static_cast<std::uint64_t>(sr) << (2 * t.rShift)) |
                                (static_cast<std::uint64_t>(sg) << (2 * t.gShift)) |
                                (static_cast<std::uint64_t>(sb) << (2 * t.bShift)) |
                                (t.hasAlpha ? static_cast<std::uint64_t>(a * 255) << (2 * t.aShift) : 0);
    const std::uint64_t source = lanes + 0x0080008000800080ull;  // with each lane's half for rounding
#if defined(__SSE2__)
    // The same sums, two pixels in each half of a register's eight 16-bit lanes.
    const __m128i src = _mm_set1_epi64x(static_cast<long long>(source));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i zero = _mm_setzero_si128();
    auto blend = [&](__m128i d) {
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keep), src);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= to; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; x < to; ++x) row[x] = Gather(LanesDiv255(Spread(row[x]) * ia + lanes));
}

}  // namespace

namespace {

// Calls span(y, from, to) for each row of the pixels the triangle covers within clip: those
// whose centres lie inside, corners on whole pixels cut toward zero as SDL's own triangles are
// (the same pixels as SDL draws for the same triangle, and as it draws into the images, which
// it fills itself).
template <typename Span>
void ForEachSpan(const IntRect& clip, Vec2 a, Vec2 b, Vec2 c, Span&& span) {
    if (clip.w <= 0 || clip.h <= 0) return;
    auto whole = [](Vec2 p) { return Vec2{std::trunc(std::clamp(p.x, -1e6f, 1e6f)), std::trunc(std::clamp(p.y, -1e6f, 1e6f))}; };
    a = whole(a);
    b = whole(b);
    c = whole(c);
    const float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    if (!(top == top) || !(bottom == bottom)) return;  // not a number
    if (top == bottom) return;
    const Edge edges[3] = {MakeEdge(a, b), MakeEdge(b, c), MakeEdge(c, a)};
    // Rows whose pixel centres lie in [top, bottom).
    const int y0 = std::max(clip.y, static_cast<int>(std::ceil(std::max(top - 0.5f, -1e6f))));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(std::min(bottom - 0.5f, 1e6f))));
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 0.f, xr = 0.f;
        int found = 0;
        for (const Edge& e : edges) {
            if (!e.Crosses(yc)) continue;
            const float x = e.XAt(yc);
            if (found++ == 0) {
                xl = xr = x;
            } else {
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        if (found < 2) continue;
        // Pixels whose centres lie in [xl, xr).
        const int from = std::max(clip.x, static_cast<int>(std::ceil(std::max(xl - 0.5f, -1e6f))));
        const int to = std::min(clip.x + clip.w, static_cast<int>(std::ceil(std::min(xr - 0.5f, 1e6f))));
        if (from < to) span(y, from, to);
    }
}

}  // namespace

void FillTriangle(const PixelTarget& t, Vec2 a, Vec2 b, Vec2 c, Rgba8 color, BlendMode mode) {
    const bool opaque = color.a == 255;
    std::uint32_t solid = (static_cast<std::uint32_t>(color.r) << t.rShift) | (static_cast<std::uint32_t>(color.g) << t.gShift) |
                          (static_cast<std::uint32_t>(color.b) << t.bShift);
    if (t.hasAlpha) solid |= 255u << t.aShift;
    ForEachSpan(t.clip, a, b, c, [&](int y, int from, int to) {
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        if (opaque && mode == BlendMode::Alpha)
            FillSpan(row, from, to, solid);
        else
            BlendSpan(row, from, to, t, color, mode);
    });
}

void FillShape(const PixelTarget& t, const Vertex* corners, int count, Rgba8 color, BlendMode mode, std::vector<PixelSpan>& spans) {
    spans.clear();
    for (int i = 0; i + 2 < count; i += 3)
        ForEachSpan(t.clip, corners[i].position, corners[i + 1].position, corners[i + 2].position,
                    [&](int y, int from, int to) { spans.push_back({y, from, to}); });
    std::sort(spans.begin(), spans.end(), [](const PixelSpan& p, const PixelSpan& q) {
        return p.y != q.y ? p.y < q.y : p.from < q.from;
    });
    // Each row's spans merged where they meet or overlap, each pixel blended once.
    for (std::size_t i = 0; i < spans.size();) {
        const int y = spans[i].y;
        int from = spans[i].from, to = spans[i].to;
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        for (++i; i < spans.size() && spans[i].y == y; ++i) {
            if (spans[i].from > to) {
                BlendSpan(row, from, to, t, color, mode);
                from = spans[i].from;
            }
            to = std::max(to, spans[i].to);
        }
        BlendSpan(row, from, to, t, color, mode);
    }
}

}  // namespace Duskreach::Engine::Detail
