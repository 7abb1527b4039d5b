#include "engine/render/bitmap.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Duskreach::Engine {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::uint32_t ReferenceCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Walks the chunks, checks each CRC, and undoes the stored deflate blocks.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& png, int& width, int& height) {
    std::vector<std::uint8_t> z;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        std::uint32_t len = U32(png, at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        EXPECT_EQ(U32(png, at + 8 + len), ReferenceCrc(&png[at + 4], len + 4)) << type;
        if (type == "IHDR") {
            width = static_cast<int>(U32(png, at + 8));
            height = static_cast<int>(U32(png, at + 12));
        }
        if (type == "IDAT") z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
        at += 12 + len;
    }
    std::vector<std::uint8_t> raw;
    std::size_t p = 2;
    for (;;) {
        bool last = z[p] & 1;
        std::size_t n = z[p + 1] | (z[p + 2] << 8);
        EXPECT_EQ(n, static_cast<std::size_t>((~(z[p + 3] | (z[p + 4] << 8))) & 0xFFFF));
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
        if (last) break;
    }
    std::uint32_t s1 = 1, s2 = 0;
    for (auto b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(U32(z, p), (s2 << 16) | s1) << "Adler-32";
    return raw;
}

TEST(BitmapTest, PngHoldsTheRowsUnchangedAcrossSeveralBlocks) {
    Bitmap img;
    img.Resize(300, 70);  // 84,070 bytes of rows: two stored blocks
    for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> png = EncodePng(img);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    int w = 0, h = 0;
    std::vector<std::uint8_t> raw = Inflate(png, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 70);
    ASSERT_EQ(raw.size(), (300u * 4 + 1) * 70);
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(raw[y * (300 * 4 + 1)], 0) << "filter byte";
        EXPECT_EQ(raw[y * (300 * 4 + 1) + 1 + 5], img.rgba[y * 300 * 4 + 5]);
    }
}

TEST(BitmapTest, WritingAnEmptyImageFailsCleanly) {
    Testing::LogCapture log;
    EXPECT_FALSE(WritePngFile("/tmp/duskreach_empty.png", Bitmap{}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty"));
}

}  // namespace
}  // namespace Duskreach::Engine
