#include "engine/render/detail/mask_blit.h"

#include "engine/render/detail/pixel_lanes.h"

#include <gtest/gtest.h>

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
};

// A 4 x 2 mask whose texel (x, y) holds the alpha 10 * (x + 4 * y) + 10 (a clear one at (3, 1)).
AlphaMask Ramp() {
    AlphaMask m{{10, 20, 30, 40, 50, 60, 70, 0}, 4, 2};
    return m;
}

// A mask that is opaque throughout blends and adds the very pixels a shape of the same box
// and colour does: the two paths agree where texts and glows meet shapes.
TEST(MaskBlit, AnOpaqueMaskCoversAndBlendsAsTheSameBoxFilled) {
    StretchRoom room;  // each test its own: a room is kept to one mask
    const AlphaMask solid{std::vector<std::uint8_t>(9, 255), 3, 3};
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive}) {
        for (const Rgba8 tint : {Rgba8{200, 40, 90, 255}, Rgba8{200, 40, 90, 100}}) {
            Pixels blit, fill;
            BlitMask(blit.Target({0, 0, 12, kSize}), solid, {2, 3, 14, 11, 0.f, 0.f, 3.f, 3.f}, tint, mode, room);
            const PixelTarget t = fill.Target({0, 0, 12, kSize});
            FillTriangle(t, {2.f, 3.f}, {14.f, 3.f}, {14.f, 11.f}, tint, mode);
            FillTriangle(t, {2.f, 3.f}, {14.f, 11.f}, {2.f, 11.f}, tint, mode);
            EXPECT_EQ(blit.data, fill.data) << "mode " << static_cast<int>(mode) << ", alpha " << int(tint.a);
        }
    }
}

TEST(MaskBlit, PicksTheNearestTexelWhetherCopiedStretchedOrMirrored) {
    StretchRoom room;  // each test its own: a room is kept to one mask
    const AlphaMask m = Ramp();
    struct Case {
        const char* what;
        MaskQuad quad;
        int x, y;
        std::uint8_t alpha;  // the texel's that lands at (x, y)
    } cases[] = {
        {"one to one", {1, 1, 5, 3, 0.f, 0.f, 4.f, 2.f}, 2, 2, 60},
        {"twice the size", {0, 0, 8, 4, 0.f, 0.f, 4.f, 2.f}, 5, 1, 30},
        {"twice the size, lower row", {0, 0, 8, 4, 0.f, 0.f, 4.f, 2.f}, 2, 3, 60},
        {"mirrored", {0, 0, 4, 2, 4.f, 0.f, 0.f, 2.f}, 0, 0, 40},
        {"part of the mask", {0, 0, 4, 4, 1.f, 0.f, 3.f, 2.f}, 3, 0, 30},
    };
    for (const Case& c : cases) {
        Pixels p;
        BlitMask(p.Target(), m, c.quad, {255, 255, 255, 255}, BlendMode::Alpha, room);
        // White blended over grey by the texel's alpha.
        const std::uint32_t expected = Div255(255 * c.alpha + 100 * (255 - c.alpha));
        EXPECT_EQ(p.At(c.x, c.y) & 0xFF, expected) << c.what;
    }
    Pixels clear;
    BlitMask(clear.Target(), m, {0, 0, 4, 2, 0.f, 0.f, 4.f, 2.f}, {255, 255, 255, 255}, BlendMode::Additive, room);
    EXPECT_EQ(clear.At(3, 1), kGrey) << "a clear texel leaves the pixel";
}

// Stretched, a smooth mask is filtered between texels as SDL's linear scale mode does; copied one
// to one it is not.
TEST(MaskBlit, ASmoothMaskIsFilteredOnlyWhenStretched) {
    StretchRoom room;  // each test its own: a room is kept to one mask
    const AlphaMask edge{{0, 255}, 2, 1, true};
    auto alphas = [](const Pixels& p, int n) {
        std::vector<int> out;
        for (int x = 0; x < n; ++x) out.push_back(static_cast<int>(p.At(x, 0) & 0xFF));  // white added to black
        return out;
    };
    Pixels stretched, copied;
    stretched.data.assign(stretched.data.size(), 0xFF000000u);
    copied.data.assign(copied.data.size(), 0xFF000000u);
    BlitMask(stretched.Target(), edge, {0, 0, 4, 1, 0.f, 0.f, 2.f, 1.f}, {255, 255, 255, 255}, BlendMode::Additive, room);
    BlitMask(copied.Target(), edge, {0, 0, 2, 1, 0.f, 0.f, 2.f, 1.f}, {255, 255, 255, 255}, BlendMode::Additive, room);
    EXPECT_EQ(alphas(stretched, 4), (std::vector<int>{0, 64, 191, 255}));
    EXPECT_EQ(alphas(copied, 2), (std::vector<int>{0, 255}));
}

// The filtered texels kept from one draw are laid in again only where the same stretch shows the
// same part of the mask: moved by whole pixels, cut by a clip, or stretched otherwise, the pixels
// are those of a room filtered afresh.
TEST(MaskBlit, AKeptStretchIsUsedOnlyForTheSameStretch) {
    const AlphaMask m{{0, 40, 255, 90, 10, 200, 255, 0, 120}, 3, 3, true};
    struct Draw {
        MaskQuad quad;
        IntRect clip;
    } draws[] = {
        {{1, 1, 8, 6, 0.f, 0.f, 3.f, 3.f}, {0, 0, kSize, kSize}},
        {{1, 1, 8, 6, 0.f, 0.f, 3.f, 3.f}, {0, 0, kSize, kSize}},  // again: kept
        {{5, 7, 12, 12, 0.f, 0.f, 3.f, 3.f}, {0, 0, kSize, kSize}},  // moved: kept
        {{5, 7, 12, 12, 1.f, 0.f, 3.f, 3.f}, {0, 0, kSize, kSize}},  // less of the mask, as large
        {{5, 7, 12, 12, 0.f, 0.f, 3.f, 3.f}, {0, 0, kSize, kSize}},
        {{5, 7, 12, 12, 0.f, 0.f, 3.f, 3.f}, {7, 0, kSize, kSize}},  // cut on the left
        {{5, 7, 12, 12, 0.f, 0.f, 3.f, 3.f}, {6, 0, 5, kSize}},  // as wide, from further left
        {{5, 7, 12, 12, 0.f, 0.f, 3.f, 3.f}, {0, 0, 9, 10}},  // cut on the right and below
        {{5, 7, 12, 12, 0.f, 0.f, 3.f, 3.f}, {0, 8, 9, 3}},  // as tall, from further down
        {{5, 7, 12, 12, 3.f, 0.f, 0.f, 3.f}, {0, 0, kSize, kSize}},  // mirrored
        {{0, 0, 13, 9, 0.5f, 0.f, 2.5f, 3.f}, {0, 0, kSize, kSize}},  // another part, another size
    };
    StretchRoom kept;
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        StretchRoom fresh;
        Pixels again, afresh;
        BlitMask(again.Target(draws[i].clip), m, draws[i].quad, {255, 255, 255, 200}, BlendMode::Alpha, kept);
        BlitMask(afresh.Target(draws[i].clip), m, draws[i].quad, {255, 255, 255, 200}, BlendMode::Alpha, fresh);
        EXPECT_EQ(again.data, afresh.data) << "draw " << i;
        EXPECT_NE(afresh.data, Pixels{}.data) << "draw " << i;
    }
}

TEST(MaskBlit, KeepsToTheClipAndSkipsWhatIsNotANumber) {
    StretchRoom room;  // each test its own: a room is kept to one mask
    const AlphaMask solid{std::vector<std::uint8_t>(4, 255), 2, 2};
    Pixels p;
    BlitMask(p.Target({4, 4, 4, 4}), solid, {-100, -100, 100, 100, 0.f, 0.f, 2.f, 2.f}, {255, 0, 0, 255},
             BlendMode::Alpha, room);
    int changed = 0;
    for (std::uint32_t px : p.data) changed += px != kGrey;
    EXPECT_EQ(changed, 16);
    EXPECT_NE(p.At(4, 4), kGrey);
    Pixels q;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BlitMask(q.Target(), solid, {0, 0, 8, 8, nan, 0.f, 2.f, 2.f}, {255, 0, 0, 255}, BlendMode::Alpha, room);
    for (std::uint32_t px : q.data) ASSERT_EQ(px, kGrey);
}

}  // namespace
}  // namespace Duskreach::Engine::Detail
