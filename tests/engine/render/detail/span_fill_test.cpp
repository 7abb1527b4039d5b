#include "engine/render/detail/span_fill.h"

#include <gtest/gtest.h>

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
