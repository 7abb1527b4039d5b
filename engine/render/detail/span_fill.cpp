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

// Corners on whole pixels cut toward zero, as SDL's own triangles are; far corners held in reach.
Vec2 Whole(Vec2 p) { return {std::trunc(std::clamp(p.x, -1e6f, 1e6f)), std::trunc(std::clamp(p.y, -1e6f, 1e6f))}; }

// ceil(v) for |v| well within int: std::ceil without SSE4.1 costs a library call's worth.
inline int Ceil(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v);
}

// An edge from its upper corner p (both triangles sharing it order it alike, so meet it alike):
// where it crosses a row's centre line, p.x + (y - p.y) * dx / dy, in those very steps.
struct Edge {
    float px, py, dx, dy;
    Edge() = default;  // left unset: a fan's room for edges it may not use
    Edge(Vec2 a, Vec2 b) {
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        px = a.x;
        py = a.y;
        dx = b.x - a.x;
        dy = b.y - a.y;
    }
    float XAt(float y) const { return px + (y - py) * dx / dy; }
};

// The fill of one colour on every span: the blend's sums worked out once for all its rows.
class SpanPainter {
public:
    SpanPainter(const PixelTarget& t, Rgba8 c, BlendMode mode) : t_(t) {
        const std::uint32_t a = c.a;
        if (a == 255 && mode == BlendMode::Alpha) {
            kind_ = Kind::Solid;
            value_ = (static_cast<std::uint32_t>(c.r) << t.rShift) | (static_cast<std::uint32_t>(c.g) << t.gShift) |
                     (static_cast<std::uint32_t>(c.b) << t.bShift);
            if (t.hasAlpha) value_ |= 255u << t.aShift;
            return;
        }
        const std::uint32_t sr = c.r * a, sg = c.g * a, sb = c.b * a;
        if (mode == BlendMode::Additive) {
            // Each channel gains its share, cut at 255; alpha (or a spare byte) is kept.
            kind_ = Kind::Add;
            value_ = (Div255(sr) << t.rShift) | (Div255(sg) << t.gShift) | (Div255(sb) << t.bShift);
            return;
        }
        // All four bytes at once, each (source * a + byte * (255 - a)) / 255 rounded; alpha gains
        // a * 255 the same way (a + alpha * (255 - a) / 255); a spare byte keeps nothing of note.
        kind_ = Kind::Blend;
        keep_ = 255 - a;
        lanes_ = (static_cast<std::uint64_t>(sr) << (2 * t.rShift)) | (static_cast<std::uint64_t>(sg) << (2 * t.gShift)) |
                 (static_cast<std::uint64_t>(sb) << (2 * t.bShift)) |
                 (t.hasAlpha ? static_cast<std::uint64_t>(a * 255) << (2 * t.aShift) : 0);
    }

    void operator()(int y, int from, int to) const {
        std::uint32_t* row = Row(y);
        if (kind_ == Kind::Solid)
            Fill(row, from, to);
        else if (kind_ == Kind::Add)
            Add(row, from, to);
        else
            Blend(row, from, to);
    }

    // Calls walk(span) with a span(y, from, to) of this paint's kind alone: the choice made once
    // for all the rows, each span's fill then inlined in the walk.
    template <typename Walk>
    void Visit(Walk&& walk) const {
        if (kind_ == Kind::Solid)
            walk([this](int y, int from, int to) { Fill(Row(y), from, to); });
        else if (kind_ == Kind::Add)
            walk([this](int y, int from, int to) { Add(Row(y), from, to); });
        else
            walk([this](int y, int from, int to) { Blend(Row(y), from, to); });
    }

private:
    std::uint32_t* Row(int y) const { return t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch; }

    // Left to itself the compiler stores one pixel at a time here.
    void Fill(std::uint32_t* row, int from, int to) const {
        int x = from;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(value_));
        for (; x + 16 <= to; x += 16) {
            auto* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, four);
            _mm_storeu_si128(at + 1, four);
            _mm_storeu_si128(at + 2, four);
            _mm_storeu_si128(at + 3, four);
        }
        for (; x + 4 <= to; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
        for (; x < to; ++x) row[x] = value_;
    }

    void Add(std::uint32_t* row, int from, int to) const {
        int x = from;
#if defined(__SSE2__)
        const __m128i gain = _mm_set1_epi32(static_cast<int>(value_));
        for (; x + 4 <= to; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), gain));
        }
#endif
        for (; x < to; ++x) row[x] = Gather(LanesSaturate(Spread(row[x]) + Spread(value_)));
    }

    void Blend(std::uint32_t* row, int from, int to) const {
        int x = from;
#if defined(__SSE2__)
        // The same sums, two pixels in each half of a register's eight 16-bit lanes.
        const __m128i src = _mm_set1_epi64x(static_cast<long long>(lanes_ + 0x0080008000800080ull));
        const __m128i keep = _mm_set1_epi16(static_cast<short>(keep_));
        const __m128i zero = _mm_setzero_si128();
        // (v + (v >> 8)) >> 8 is the high half of v * 257 for every v below 65536, and a byte times
        // a byte plus another such sum and the rounding half stays below it.
        const __m128i by257 = _mm_set1_epi16(257);
        auto blend = [&](__m128i d) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d, keep), src), by257); };
        for (; x + 4 <= to; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + x);
            const __m128i d = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero))));
        }
#endif
        for (; x < to; ++x) row[x] = Gather(LanesDiv255(Spread(row[x]) * keep_ + lanes_));
    }

    enum class Kind { Solid, Add, Blend };
    const PixelTarget& t_;
    Kind kind_ = Kind::Solid;
    std::uint32_t value_ = 0, keep_ = 0;
    std::uint64_t lanes_ = 0;
};

// Calls span(y, from, to) for each row of the pixels the triangle covers within clip: those
// whose centres lie inside, corners on whole pixels cut toward zero as SDL's own triangles are
// (the same pixels as SDL draws for the same triangle, and as it draws into the images, which
// it fills itself). Row centres fall halfway between whole corners, so each row crosses the
// edge from the top corner to the bottom one and one of the other two, never a corner.
template <typename Span>
void ForEachSpan(const IntRect& clip, Vec2 a, Vec2 b, Vec2 c, Span&& span) {
    if (clip.w <= 0 || clip.h <= 0) return;
    a = Whole(a);
    b = Whole(b);
    c = Whole(c);
    // A corner that is not a number covers nothing.
    if (!(a.x == a.x && a.y == a.y && b.x == b.x && b.y == b.y && c.x == c.x && c.y == c.y)) return;
    if (b.y < a.y) std::swap(a, b);
    if (c.y < b.y) std::swap(b, c);
    if (b.y < a.y) std::swap(a, b);
    if (a.y == c.y) return;
    const int right = clip.x + clip.w;
    if (std::max({a.x, b.x, c.x}) < static_cast<float>(clip.x) - 1.f || std::min({a.x, b.x, c.x}) > static_cast<float>(right) + 1.f)
        return;
    const Edge across(a, c), upper(a, b), lower(b, c);
    // Rows whose pixel centres lie in (a.y, c.y), those above b's on the upper edge.
    const int y0 = std::max(clip.y, Ceil(a.y - 0.5f)), y1 = std::min(clip.y + clip.h, Ceil(c.y - 0.5f));
    const int yb = std::clamp(Ceil(b.y - 0.5f), y0, std::max(y0, y1));
    auto rows = [&](int from, int to, const Edge& side) {
        for (int y = from; y < to; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            const float p = across.XAt(yc), q = side.XAt(yc);
            const float xl = std::min(p, q), xr = std::max(p, q);
            // Pixels whose centres lie in [xl, xr).
            const int l = std::max(clip.x, Ceil(std::max(xl - 0.5f, -1e6f)));
            const int r = std::min(right, Ceil(std::min(xr - 0.5f, 1e6f)));
            if (l < r) span(y, l, r);
        }
    };
    rows(y0, yb, upper);
    rows(yb, y1, lower);
}

}  // namespace

void FillTriangle(const PixelTarget& t, Vec2 a, Vec2 b, Vec2 c, Rgba8 color, BlendMode mode) {
    SpanPainter(t, color, mode).Visit([&](auto&& span) { ForEachSpan(t.clip, a, b, c, span); });
}

void FillBox(const PixelTarget& t, Vec2 a, Vec2 c, Rgba8 color, BlendMode mode) {
    const IntRect& clip = t.clip;
    if (clip.w <= 0 || clip.h <= 0) return;
    a = Whole(a);
    c = Whole(c);
    if (!(a.x == a.x && a.y == a.y && c.x == c.x && c.y == c.y)) return;
    // Each row crosses the box's two upright sides exactly, and the diagonal between them.
    const int x0 = std::max(clip.x, static_cast<int>(std::min(a.x, c.x)));
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::max(a.x, c.x)));
    const int y0 = std::max(clip.y, static_cast<int>(std::min(a.y, c.y)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::max(a.y, c.y)));
    if (x0 >= x1) return;
    SpanPainter(t, color, mode).Visit([&](auto&& span) {
        for (int y = y0; y < y1; ++y) span(y, x0, x1);
    });
}

namespace {

constexpr int kMostFanTriangles = 128;

}  // namespace

void FillFan(const PixelTarget& t, const Vec2* fan, int points, Rgba8 color, BlendMode mode) {
    const int n = points - 2;  // triangles
    if (n < 1) return;
    const IntRect& clip = t.clip;
    if (n > kMostFanTriangles) {
        for (int k = 1; k + 1 < points; ++k) FillTriangle(t, fan[0], fan[k], fan[k + 1], color, mode);
        return;
    }
    if (clip.w <= 0 || clip.h <= 0) return;
    Vec2 p[kMostFanTriangles + 2];
    int rowOf[kMostFanTriangles + 2];  // each corner's y, whole: the first row whose centre lies below it
    int y0 = clip.y + clip.h, y1 = clip.y;
    for (int i = 0; i < points; ++i) {
        p[i] = Whole(fan[i]);
        if (!(p[i].x == p[i].x && p[i].y == p[i].y)) {
            // A corner that is not a number empties its own triangles only.
            for (int k = 1; k + 1 < points; ++k) FillTriangle(t, fan[0], fan[k], fan[k + 1], color, mode);
            return;
        }
        rowOf[i] = static_cast<int>(p[i].y);
        y0 = std::min(y0, rowOf[i]);
        y1 = std::max(y1, rowOf[i]);
    }
    y0 = std::max(y0, clip.y);
    y1 = std::min(y1, clip.y + clip.h);
    // Spoke j runs from the hub to corner j; rim k from corner k + 1 to k + 2, closing triangle k.
    // An edge crosses a row's centre line where its corners lie on either side of it.
    Edge spokes[kMostFanTriangles + 2], rims[kMostFanTriangles];
    for (int j = 1; j < points; ++j) spokes[j] = Edge(p[0], p[j]);
    for (int k = 0; k < n; ++k) rims[k] = Edge(p[k + 1], p[k + 2]);
    const int right = clip.x + clip.w;
    auto from = [&](float x) { return std::max(clip.x, Ceil(std::max(x - 0.5f, -1e6f))); };
    auto to = [&](float x) { return std::min(right, Ceil(std::min(x - 0.5f, 1e6f))); };
    // Overlaps of opaque triangles change nothing; blended ones would blend twice.
    const bool solid = color.a == 255 && mode == BlendMode::Alpha;
    SpanPainter(t, color, mode).Visit([&](auto&& span) {
        float entries[kMostFanTriangles], exits[kMostFanTriangles];
        for (int y = y0; y < y1; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            // Corners across the row from the hub.
            const bool hubAbove = rowOf[0] <= y;
            auto across = [&](int j) { return (rowOf[j] <= y) != hubAbove; };
            int crossing = 0;
            // Where the row crosses the shape's outline: twice, and the triangles it meets form
            // one chain, each sharing its spoke with the next, so that they meet edge to edge.
            bool in = across(1);
            int outline = in + across(n + 1);
            bool rising = true, falling = true;
            float lo = 0.f, hi = 0.f;
            float inX = in ? spokes[1].XAt(yc) : 0.f;
            for (int k = 0; k < n; ++k) {
                const bool out = across(k + 2);
                if (!in && !out) continue;
                float entry, exit;
                if (in && out) {
                    entry = inX;
                    exit = inX = spokes[k + 2].XAt(yc);
                } else {
                    ++outline;
                    const float x = rims[k].XAt(yc);
                    entry = in ? inX : x;
                    exit = in ? x : (inX = spokes[k + 2].XAt(yc));
                }
                in = out;
                rising = rising && entry <= exit;
                falling = falling && entry >= exit;
                if (crossing == 0) lo = hi = entry;
                lo = std::min({lo, entry, exit});
                hi = std::max({hi, entry, exit});
                entries[crossing] = entry;
                exits[crossing] = exit;
                ++crossing;
            }
            if (crossing == 0) continue;
            if (outline == 2 && (solid || rising || falling)) {
                const int l = from(lo), r = to(hi);
                if (l < r) span(y, l, r);
                continue;
            }
            for (int i = 0; i < crossing; ++i) {
                const int l = from(std::min(entries[i], exits[i])), r = to(std::max(entries[i], exits[i]));
                if (l < r) span(y, l, r);
            }
        }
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
    const SpanPainter paint(t, color, mode);
    for (std::size_t i = 0; i < spans.size();) {
        const int y = spans[i].y;
        int from = spans[i].from, to = spans[i].to;
        for (++i; i < spans.size() && spans[i].y == y; ++i) {
            if (spans[i].from > to) {
                paint(y, from, to);
                from = spans[i].from;
            }
            to = std::max(to, spans[i].to);
        }
        paint(y, from, to);
    }
}

}  // namespace Duskreach::Engine::Detail
