#include "engine/render/detail/span_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace Duskreach::Engine::Detail {
namespace {

constexpr int kSize = 16;
constexpr std::uint32_t kGrey = 0xFF646464u;  // 100, 100, 100, opaque

struct Pixels {
    std::vector<std::uint32_t> data = std::vector<std::uint32_t>(kSize * kSize, kGrey);
    PixelTarget Target(IntRect clip = {0, 0, kSize, kSize}) { return {data.data(), kSize, 0, 8, 16, 24, true, clip}; }
    std::uint32_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * kSize + x]; }
    int Count(std::uint32_t value) const {
        int n = 0;
        for (std::uint32_t p : data) n += p == value;
        return n;
    }
};

// Four pixels a step or one at a time, a blend gives the same bytes: every alpha over every
// byte value, each row's first four pixels and its fifth alike.
TEST(SpanFill, BlendsFourPixelsAtOnceAsOneAtATime) {
    constexpr int kWide = 5;
    for (int a = 0; a < 256; ++a) {
        std::vector<std::uint32_t> pixels(kWide * 256);
        for (std::uint32_t v = 0; v < 256; ++v)
            for (int x = 0; x < kWide; ++x) pixels[v * kWide + x] = v * 0x01010101u ^ 0x00FF0000u;
        const PixelTarget t{pixels.data(), kWide, 0, 8, 16, 24, true, {0, 0, kWide, 256}};
        FillBox(t, {0.f, 0.f}, {static_cast<float>(kWide), 256.f}, {201, 37, 150, static_cast<std::uint8_t>(a)}, BlendMode::Alpha);
        for (int v = 0; v < 256; ++v)
            for (int x = 0; x < 4; ++x) ASSERT_EQ(pixels[v * kWide + x], pixels[v * kWide + 4]) << "alpha " << a << ", byte " << v;
    }
}

// A square of two triangles sharing their diagonal, blended at half: every pixel inside once.
TEST(SpanFill, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    struct Case {
        const char* what;
        Vec2 a, b, c, d;  // the square's corners in order
        IntRect clip;
        int covered;
    } cases[] = {
        {"whole pixels", {2.f, 2.f}, {12.f, 2.f}, {12.f, 12.f}, {2.f, 12.f}, {0, 0, kSize, kSize}, 100},
        {"corners cut toward zero", {2.7f, 2.2f}, {12.9f, 2.2f}, {12.9f, 12.5f}, {2.7f, 12.5f}, {0, 0, kSize, kSize}, 100},
        {"the other diagonal", {12.f, 2.f}, {12.f, 12.f}, {2.f, 12.f}, {2.f, 2.f}, {0, 0, kSize, kSize}, 100},
        {"within a clip", {2.f, 2.f}, {12.f, 2.f}, {12.f, 12.f}, {2.f, 12.f}, {0, 0, 7, kSize}, 50},
        {"beyond the pixels", {-5.f, -5.f}, {30.f, -5.f}, {30.f, 30.f}, {-5.f, 30.f}, {0, 0, kSize, kSize}, kSize * kSize},
    };
    const Rgba8 half{255, 0, 0, 128};
    for (const Case& c : cases) {
        Pixels p;
        const PixelTarget t = p.Target(c.clip);
        FillTriangle(t, c.a, c.b, c.c, half, BlendMode::Alpha);
        FillTriangle(t, c.a, c.c, c.d, half, BlendMode::Alpha);
        const std::uint32_t once = p.At(c.clip.x + c.clip.w / 2 - 1, 7);
        EXPECT_NE(once, kGrey) << c.what;
        EXPECT_EQ(p.Count(once), c.covered) << c.what << ": each pixel blended once, none twice";
        EXPECT_EQ(p.Count(kGrey), kSize * kSize - c.covered) << c.what;
    }
}

TEST(SpanFill, BlendsAsSdlDoesAndSkipsWhatIsNotANumber) {
    Pixels p;
    const PixelTarget t = p.Target();
    FillTriangle(t, {0.f, 0.f}, {16.f, 0.f}, {0.f, 16.f}, {255, 0, 0, 128}, BlendMode::Alpha);
    FillTriangle(t, {16.f, 0.f}, {16.f, 16.f}, {0.f, 16.f}, {255, 0, 0, 128}, BlendMode::Additive);
    const std::uint32_t blended = p.At(2, 2), added = p.At(14, 14);
    EXPECT_EQ(blended & 0xFF, 178u);
    EXPECT_EQ((blended >> 8) & 0xFF, 50u);
    EXPECT_EQ(added & 0xFF, 228u);
    EXPECT_EQ((added >> 8) & 0xFF, 100u);
    Pixels q;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FillTriangle(q.Target(), {nan, 0.f}, {16.f, nan}, {0.f, 16.f}, {255, 0, 0, 255}, BlendMode::Alpha);
    EXPECT_EQ(q.Count(kGrey), kSize * kSize);
}

// The rows of a triangle as first written: each row's centre tested against all three edges.
// What FillTriangle covers must stay this, pixel for pixel, however it walks the rows.
std::vector<bool> CoveredByEdgeTests(const IntRect& clip, Vec2 a, Vec2 b, Vec2 c, int width, int height) {
    std::vector<bool> covered(static_cast<std::size_t>(width) * height, false);
    auto whole = [](Vec2 p) { return Vec2{std::trunc(std::clamp(p.x, -1e6f, 1e6f)), std::trunc(std::clamp(p.y, -1e6f, 1e6f))}; };
    a = whole(a);
    b = whole(b);
    c = whole(c);
    struct Edge {
        Vec2 p, q;
    };
    auto edge = [](Vec2 u, Vec2 v) {
        if (v.y < u.y || (v.y == u.y && v.x < u.x)) std::swap(u, v);
        return Edge{u, v};
    };
    const Edge edges[3] = {edge(a, b), edge(b, c), edge(c, a)};
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 0.f, xr = 0.f;
        int found = 0;
        for (const Edge& e : edges) {
            if (!(e.p.y <= yc && yc < e.q.y)) continue;
            const float x = e.p.x + (yc - e.p.y) * (e.q.x - e.p.x) / (e.q.y - e.p.y);
            xl = found ? std::min(xl, x) : x;
            xr = found ? std::max(xr, x) : x;
            ++found;
        }
        if (found < 2) continue;
        const int from = std::max(clip.x, static_cast<int>(std::ceil(std::max(xl - 0.5f, -1e6f))));
        const int to = std::min(clip.x + clip.w, static_cast<int>(std::ceil(std::min(xr - 0.5f, 1e6f))));
        for (int x = from; x < to; ++x) covered[static_cast<std::size_t>(y) * width + x] = true;
    }
    return covered;
}

// Triangles of every kind (thin, flat-topped, far-reaching, clipped, fractional corners, corners
// on pixel centres): opaque ones cover the pixels of the edge tests, see-through ones blend those
// once and leave the rest.
TEST(SpanFill, TrianglesCoverThePixelsOfTheEdgeTestsExactly) {
    constexpr int kWide = 48;
    std::uint32_t seed = 12345u;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.f;
    };
    struct Fixed {
        Vec2 a, b, c;
    } fixed[] = {
        {{4.f, 4.f}, {40.f, 4.f}, {20.f, 30.f}},       // flat top
        {{4.f, 30.f}, {40.f, 30.f}, {20.f, 4.f}},      // flat bottom
        {{10.5f, 2.5f}, {11.5f, 45.5f}, {12.5f, 20.5f}},  // thin, corners on pixel centres
        {{-1e7f, -5.f}, {1e7f, 3.f}, {0.f, 60.f}},     // far beyond the pixels
        {{-20.f, 10.f}, {-2.f, 12.f}, {-9.f, 40.f}},   // wholly left of the clip
        {{5.f, 5.f}, {5.f, 5.f}, {30.f, 30.f}},        // a line: nothing
    };
    std::vector<Fixed> all(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 400; ++i) all.push_back({{next(-10.f, 58.f), next(-10.f, 58.f)}, {next(-10.f, 58.f), next(-10.f, 58.f)},
                                                 {next(-10.f, 58.f), next(-10.f, 58.f)}});
    const IntRect clips[] = {{0, 0, kWide, kWide}, {7, 5, 23, 31}};
    for (const IntRect& clip : clips) {
        for (std::size_t n = 0; n < all.size(); ++n) {
            const Fixed& f = all[n];
            const std::vector<bool> expected = CoveredByEdgeTests(clip, f.a, f.b, f.c, kWide, kWide);
            std::vector<std::uint32_t> solid(kWide * kWide, kGrey), blended(kWide * kWide, kGrey);
            FillTriangle({solid.data(), kWide, 0, 8, 16, 24, true, clip}, f.a, f.b, f.c, {255, 255, 255, 255}, BlendMode::Alpha);
            FillTriangle({blended.data(), kWide, 0, 8, 16, 24, true, clip}, f.a, f.b, f.c, {255, 0, 0, 128}, BlendMode::Alpha);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(solid[i] == 0xFFFFFFFFu, expected[i]) << "triangle " << n << ", pixel " << i % kWide << ", " << i / kWide;
                ASSERT_EQ(blended[i], expected[i] ? 0xFF3232B2u : kGrey) << "triangle " << n << ", pixel " << i;
            }
        }
    }
}

// An upright rectangle as one box: the very pixels of its two triangles, opaque or blended or
// added, whichever way round its corners go and wherever the clip cuts it.
TEST(SpanFill, ABoxCoversWhatItsTwoTrianglesCover) {
    constexpr int kWide = 40;
    std::uint32_t seed = 777u;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.f;
    };
    struct Box {
        Vec2 a, c;
    };
    std::vector<Box> boxes = {{{3.f, 4.f}, {30.f, 20.f}},       {{30.7f, 20.2f}, {3.9f, 4.5f}},
                              {{-1e7f, -3.f}, {1e7f, 50.f}},    {{-8.5f, 10.f}, {5.5f, -6.f}},
                              {{12.f, 12.f}, {12.f, 30.f}},     {{2.f, 9.f}, {36.f, 9.f}}};
    for (int i = 0; i < 300; ++i) boxes.push_back({{next(-6.f, 46.f), next(-6.f, 46.f)}, {next(-6.f, 46.f), next(-6.f, 46.f)}});
    const IntRect clips[] = {{0, 0, kWide, kWide}, {5, 9, 21, 17}};
    const Rgba8 colors[] = {{255, 255, 255, 255}, {255, 0, 0, 128}};
    for (const IntRect& clip : clips)
        for (const Rgba8& color : colors)
            for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive})
                for (std::size_t n = 0; n < boxes.size(); ++n) {
                    const Box& b = boxes[n];
                    // Both ways round: the first side along x, or along y.
                    for (bool alongX : {true, false}) {
                        const Vec2 second = alongX ? Vec2{b.c.x, b.a.y} : Vec2{b.a.x, b.c.y};
                        const Vec2 fourth = alongX ? Vec2{b.a.x, b.c.y} : Vec2{b.c.x, b.a.y};
                        std::vector<std::uint32_t> box(kWide * kWide, kGrey), pair(kWide * kWide, kGrey);
                        const PixelTarget boxTarget{box.data(), kWide, 0, 8, 16, 24, true, clip};
                        const PixelTarget pairTarget{pair.data(), kWide, 0, 8, 16, 24, true, clip};
                        FillBox(boxTarget, b.a, b.c, color, mode);
                        FillTriangle(pairTarget, b.a, second, b.c, color, mode);
                        FillTriangle(pairTarget, b.a, b.c, fourth, color, mode);
                        ASSERT_EQ(box, pair) << "box " << n << (alongX ? " along x" : " along y");
                    }
                }
}

// A fan a row at a time: the very pixels of its triangles filled one by one, for discs and pies
// with corners anywhere between pixels, shapes bent inward, folded over themselves, with
// corners repeated, cut by the clip, opaque, blended or added.
TEST(SpanFill, AFanCoversWhatItsTrianglesCoverOneByOne) {
    constexpr int kWide = 64;
    std::uint32_t seed = 4242u;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.f;
    };
    std::vector<std::vector<Vec2>> fans;
    for (int i = 0; i < 120; ++i) {
        // Discs and pies, some with their corners pushed in or out (bent, or folded over).
        const int corners = 3 + static_cast<int>(next(0.f, 40.f));
        const float cx = next(-10.f, 74.f), cy = next(-10.f, 74.f), r = next(1.f, 40.f), open = next(1.f, 6.3f);
        const float jitter = i % 3 == 0 ? 0.f : i % 3 == 1 ? r * 0.2f : r * 1.5f;
        std::vector<Vec2> fan;
        if (i % 4 == 0) fan.push_back({cx, cy});  // a pie's hub
        for (int k = 0; k < corners; ++k) {
            const float a = open * static_cast<float>(k) / static_cast<float>(corners), rk = r + next(-jitter, jitter);
            fan.push_back({cx + rk * std::cos(a), cy + rk * std::sin(a)});
            if (k % 7 == 3) fan.push_back(fan.back());  // a corner twice
        }
        fans.push_back(fan);
    }
    fans.push_back({{10.f, 10.f}, {50.f, 10.f}, {50.f, 50.f}, {10.f, 50.f}});          // a box
    fans.push_back({{32.f, 2.f}, {60.f, 30.f}, {32.f, 60.f}, {4.f, 30.f}});            // a diamond
    fans.push_back({{-1e7f, 5.f}, {1e7f, 20.f}, {30.f, 1e7f}, {0.f, 40.f}});           // far beyond
    const IntRect clips[] = {{0, 0, kWide, kWide}, {9, 13, 30, 27}};
    const Rgba8 colors[] = {{255, 255, 255, 255}, {255, 0, 0, 128}};
    for (const IntRect& clip : clips)
        for (const Rgba8& color : colors)
            for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive})
                for (std::size_t n = 0; n < fans.size(); ++n) {
                    const std::vector<Vec2>& fan = fans[n];
                    std::vector<std::uint32_t> rows(kWide * kWide, kGrey), oneByOne(kWide * kWide, kGrey);
                    FillFan({rows.data(), kWide, 0, 8, 16, 24, true, clip}, fan.data(), static_cast<int>(fan.size()), color, mode);
                    for (std::size_t k = 1; k + 1 < fan.size(); ++k)
                        FillTriangle({oneByOne.data(), kWide, 0, 8, 16, 24, true, clip}, fan[0], fan[k], fan[k + 1], color, mode);
                    ASSERT_EQ(rows, oneByOne) << "fan " << n;
                }
}

// A shape's triangles may overlap (a stroke's joins, a ring's seams): what any covers is blended
// once, and the pixels are those the triangles drawn one by one would cover.
TEST(SpanFill, AShapeBlendsEachCoveredPixelOnceWhereItsTrianglesOverlap) {
    const Rgba8 half{255, 0, 0, 128};
    auto v = [&](float x, float y) { return Vertex{{x, y}, half, {}}; };
    // Two squares overlapping in a 4 x 4 corner, and a triangle lying wholly inside the first.
    const Vertex shape[] = {v(2, 2),  v(10, 2),  v(10, 10), v(2, 2),  v(10, 10), v(2, 10),
                            v(6, 6),  v(14, 6),  v(14, 14), v(6, 6),  v(14, 14), v(6, 14),
                            v(3, 3),  v(8, 3),   v(3, 8)};
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive}) {
        Pixels once, byTriangle;
        std::vector<PixelSpan> room;
        FillShape(once.Target(), shape, 15, half, mode, room);
        for (int i = 0; i < 15; i += 3)
            FillTriangle(byTriangle.Target(), shape[i].position, shape[i + 1].position, shape[i + 2].position,
                         {255, 255, 255, 255}, BlendMode::Alpha);
        const std::uint32_t blended = once.At(7, 7);
        EXPECT_NE(blended, kGrey);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool covered = byTriangle.At(x, y) != kGrey;
                ASSERT_EQ(once.At(x, y), covered ? blended : kGrey) << "pixel " << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace Duskreach::Engine::Detail
