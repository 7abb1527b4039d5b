/*
 * Checks the PNG encoder by decoding its output with a small decoder written here, so an encoder
 * mistake is not hidden by a matching mistake in shared code. DecodePng gathers the compressed
 * data from the chunks, Inflate expands it through BitReader and FixedLiteral, and the row filters
 * are then undone to give pixels for comparison. Checksums are verified on the way at both the
 * chunk and the stream level. The decoder handles just what these tests need: four bytes a pixel,
 * and stored or fixed-code blocks.
 */
#include "engine/render/bitmap.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// PNG integers and the Adler-32 trailer are stored most significant byte first.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::uint32_t ReferenceCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Reads deflate bits least significant first.
struct BitReader {
    const std::vector<std::uint8_t>& data;
    std::size_t pos = 0;
    int bit = 0;
    std::uint32_t Bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            // The first bit read becomes bit 0 of the result: the stream 0, 0, 1 gives 4 here but
            // 1 through Code. Asking for no bits gives 0 and consumes nothing, which the zero
            // entries of the extra-bit tables rely on.
            v |= ((data[pos] >> bit) & 1u) << i;
            if (++bit == 8) {
                bit = 0;
                ++pos;
            }
        }
        return v;
    }
    std::uint32_t Code(int n) {  // Huffman codes come most significant bit first
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | Bits(1);
        return v;
    }
};

// Fixed codes are 7, 8 or 9 bits long and no short one begins a longer one, so the code is widened
// a bit at a time until it falls in a range. Byte 65 has the code 0x71: its first seven bits,
// 0x38, are above 0x17, and the eighth makes 0x71 - 0x30 = 65.
int FixedLiteral(BitReader& r) {
    std::uint32_t c = r.Code(7);
    if (c <= 0x17) return static_cast<int>(c) + 256;
    c = (c << 1) | r.Bits(1);
    if (c >= 0x30 && c <= 0xBF) return static_cast<int>(c - 0x30);
    if (c >= 0xC0 && c <= 0xC7) return static_cast<int>(c - 0xC0) + 280;
    c = (c << 1) | r.Bits(1);
    return static_cast<int>(c - 0x190) + 144;
}

// An independent inflater for stored and fixed-code blocks, the two kinds the encoder may use.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z) {
    static const int lenBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int distBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int distExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    std::vector<std::uint8_t> out;
    // Starts past the two-byte zlib header.
    BitReader r{z, 2};
    for (;;) {
        bool last = r.Bits(1);
        std::uint32_t type = r.Bits(2);
        if (type == 0) {
            // A stored block's length begins on a byte boundary, so the rest of a part-used byte
            // is dropped.
            if (r.bit) r.Bits(8 - r.bit);
            std::uint32_t n = r.Bits(16);
            // The length's complement, read past without being checked.
            r.Bits(16);
            for (std::uint32_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(r.Bits(8)));
        } else {
            EXPECT_EQ(type, 1u);
            if (type != 1) return out;
            for (;;) {
                int sym = FixedLiteral(r);
                if (sym < 256) {
                    out.push_back(static_cast<std::uint8_t>(sym));
                } else if (sym == 256) {
                    break;
                } else {
                    // Symbol 266 has base 13 and one extra bit, so it means length 13 or 14.
                    int len = lenBase[sym - 257] + static_cast<int>(r.Bits(lenExtra[sym - 257]));
                    int d = static_cast<int>(r.Code(5));
                    int dist = distBase[d] + static_cast<int>(r.Bits(distExtra[d]));
                    std::size_t from = out.size() - static_cast<std::size_t>(dist);
                    // Copies byte by byte because a match may reach into its own output: distance
                    // 1 and length 4 repeat the last byte four times.
                    for (int k = 0; k < len; ++k) out.push_back(out[from + k]);
                }
            }
        }
        if (last) break;
    }
    // The checksum follows on the next whole byte.
    if (r.bit) r.Bits(8 - r.bit);
    std::uint32_t s1 = 1, s2 = 0;
    for (auto b : out) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(U32(z, r.pos), (s2 << 16) | s1) << "Adler-32";
    return out;
}

// Walks the chunks, checks each CRC, inflates the data and undoes the row filters.
std::vector<std::uint8_t> DecodePng(const std::vector<std::uint8_t>& png, int& width, int& height) {
    std::vector<std::uint8_t> z;
    std::size_t at = 8;
    // Length, type and CRC take 12 bytes, the size of a chunk with no data.
    while (at + 12 <= png.size()) {
        std::uint32_t len = U32(png, at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The CRC covers the type and the data but not the length field.
        EXPECT_EQ(U32(png, at + 8 + len), ReferenceCrc(&png[at + 4], len + 4)) << type;
        if (type == "IHDR") {
            width = static_cast<int>(U32(png, at + 8));
            height = static_cast<int>(U32(png, at + 12));
        }
        // The data chunks together form one zlib stream, so they are joined before inflating.
        if (type == "IDAT") z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
        at += 12 + len;
    }
    std::vector<std::uint8_t> raw = Inflate(z);
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Each row has one filter byte in front: 300 by 70 pixels give 1201 * 70 = 84070 bytes.
    EXPECT_EQ(raw.size(), (row + 1) * height);
    std::vector<std::uint8_t> pixels(row * height);
    for (int y = 0; y < height; ++y) {
        int type = raw[y * (row + 1)];
        for (std::size_t x = 0; x < row; ++x) {
            // Left, above and upper left are taken from pixels already decoded, and count as 0
            // outside the image.
            int a = x >= 4 ? pixels[y * row + x - 4] : 0;
            int b = y > 0 ? pixels[(y - 1) * row + x] : 0;
            int c = (x >= 4 && y > 0) ? pixels[(y - 1) * row + x - 4] : 0;
            int pred = 0;
            if (type == 1) pred = a;
            if (type == 2) pred = b;
            if (type == 3) pred = (a + b) / 2;
            if (type == 4) {
                int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Ties go to left, then above, then upper left; another order would decode
                // different bytes.
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            }
            // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
            pixels[y * row + x] = static_cast<std::uint8_t>(raw[y * (row + 1) + 1 + x] + pred);
        }
    }
    return pixels;
}

TEST(BitmapTest, PngDecodesBackToTheSamePixels) {
    Bitmap img;
    img.Resize(300, 70);
    // Flat areas (long matches), a gradient (filters) and noise (literals).
    std::uint32_t seed = 12345;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 300; ++x) {
            std::uint8_t* p = &img.rgba[(y * 300 + x) * 4];
            // Unsigned overflow wraps, so the noise is the same on every run.
            seed = seed * 1103515245u + 12345u;
            bool noisy = x > 250;
            p[0] = static_cast<std::uint8_t>(noisy ? seed >> 24 : (x < 100 ? 30 : x));
            p[1] = static_cast<std::uint8_t>(noisy ? seed >> 16 : y * 3);
            p[2] = 200;
            p[3] = 255;
        }
    std::vector<std::uint8_t> png = EncodePng(img);
    // DecodePng skips the eight signature bytes, so one is looked at here.
    EXPECT_EQ(png[1], 'P');
    EXPECT_LT(png.size(), img.rgba.size() / 3) << "flat colour compresses";
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = DecodePng(png, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 70);
    EXPECT_TRUE(pixels == img.rgba);
}

TEST(BitmapTest, WritingAnEmptyImageFailsCleanly) {
    Testing::LogCapture log;
    EXPECT_FALSE(WritePngFile("/tmp/duskreach_empty.png", Bitmap{}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty"));
}

}  // namespace
}  // namespace Duskreach::Engine
