/*
 * Turns an RGBA image into PNG bytes and puts them on disk. WritePngFile checks the image,
 * EncodePng filters its rows into one buffer, compresses that as a zlib stream and wraps it in
 * chunks with lengths and checksums. The compressor writes through BitWriter, whose pending bits
 * must be flushed before the stream's own checksum is appended. The CRC table, built on first use,
 * is the one thing kept between calls.
 */
#include "engine/render/bitmap.h"

#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Duskreach::Engine {

Rgba8 Bitmap::At(int x, int y) const {
    // Outside the image reads as transparent black. Inside, rgba must really hold width * height *
    // 4 bytes.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Negative sizes become 0. The old picture is not kept: every byte starts again at 0.
void Bitmap::Resize(int w, int h) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

namespace {

// Each entry is the result of eight single-bit steps for one byte value, so Crc can advance a byte
// at a time.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Returns the running value without the final inversion, which PutChunk applies.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    const auto& t = CrcTable();
    for (std::size_t i = 0; i < size; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Most significant byte first, as PNG fields and the zlib checksum need.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so the mark is taken after the
    // length is written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// Writes bits least significant first, as deflate wants.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Fewer than 8 bits wait between calls, so the accumulator has ample room. A value must have
    // no bits set above count, or they would mix with the bits that follow.
    void Bits(std::uint32_t value, int count) {
        acc_ |= static_cast<std::uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, int length) {
        // Bits sends the low bit first, so the code is turned round: the 7-bit code 0000001 goes
        // in as 1000000.
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Fills the last byte up with zero bits. What is appended to the vector afterwards starts on a
    // whole byte.
    void Flush() {
        if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        used_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int used_ = 0;
};

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Takes any literal or length symbol, not just bytes: 256 ends the block as seven zero bits, and
// Match passes 257 to 285 for lengths.
void Literal(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.Code(symbol - 256, 7);
    else
        w.Code(0xC0 + symbol - 280, 8);
}

void Match(BitWriter& w, int length, int distance) {
    // The search runs down from the top, so 258 gets its own entry without extra bits. Length 20
    // stops at base 19, index 12: symbol 269, then the remainder 1 in two bits.
    int li = 28;
    while (kLengthBase[li] > length) --li;
    Literal(w, 257 + li);
    w.Bits(static_cast<std::uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
    // Distance 100 stops at base 97, index 13, and sends the remainder 3 in five bits. Distances
    // start at 1, so the search ends at index 0 at the latest.
    int di = 29;
    while (kDistBase[di] > distance) --di;
    w.Code(static_cast<std::uint32_t>(di), 5);
    w.Bits(static_cast<std::uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

// A zlib stream: one deflate block with the fixed codes and a hash-chain match finder.
// Screenshots are mostly flat colour, so this is small without a compression library.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& raw) {
    constexpr int kWindow = 32768;
    constexpr int kMaxMatch = 258;
    constexpr int kHashBits = 15;
    constexpr int kChain = 16;
    std::vector<std::uint8_t> z = {0x78, 0x01};
    BitWriter w(z);
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed Huffman codes
    // head holds the newest position for each hash of three bytes, and prev links a position to
    // the one before it with the same hash; -1 ends a chain.
    std::vector<int> head(1u << kHashBits, -1);
    std::vector<int> prev(raw.size(), -1);
    auto hash = [&](std::size_t i) {
        std::uint32_t h = (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2];
        return (h * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t i) {
        // The last two positions have no three bytes left to hash.
        if (i + 2 >= raw.size()) return;
        std::uint32_t h = hash(i);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    std::size_t i = 0;
    while (i < raw.size()) {
        int bestLen = 0, bestDist = 0;
        if (i + 2 < raw.size()) {
            int candidate = head[hash(i)];
            int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, raw.size() - i));
            // Long chains are common in flat areas; looking at 16 candidates at most bounds the
            // work.
            for (int n = 0; candidate >= 0 && n < kChain; ++n, candidate = prev[static_cast<std::size_t>(candidate)]) {
                int dist = static_cast<int>(i) - candidate;
                // Positions get older along a chain, so once one lies outside the window the rest
                // do too.
                if (dist > kWindow) break;
                // The hash can collide, so the bytes themselves are compared. The compare may run
                // past i: a distance of 1 with a long length repeats a single byte, which deflate
                // allows.
                int len = 0;
                while (len < limit && raw[static_cast<std::size_t>(candidate) + len] == raw[i + len]) ++len;
                // Only a longer match replaces the best, so among equals the nearest stays, with
                // no more distance bits than a farther one.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == limit) break;
                }
            }
        }
        // Deflate has no match shorter than 3; a collision that shares one or two bytes ends as a
        // literal.
        if (bestLen >= 3) {
            Match(w, bestLen, bestDist);
            // Positions inside the match are entered too, so later data can match from its middle.
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            Literal(w, raw[i]);
            insert(i);
            ++i;
        }
    }
    Literal(w, 256);  // end of block
    w.Flush();
    // Adler-32 of the uncompressed bytes. Taking the remainder at each step keeps both sums within
    // 16 bits, ready to be packed together.
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t byte : raw) {
        s1 = (s1 + byte) % 65521u;
        s2 = (s2 + s1) % 65521u;
    }
    PutU32(z, (s2 << 16) | s1);
    return z;
}

// Each row gets the filter that leaves the smallest differences (the usual heuristic).
void FilterRows(const Bitmap& image, std::vector<std::uint8_t>& raw) {
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> best(row), trial(row);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* cur = &image.rgba[row * y];
        const std::uint8_t* up = y > 0 ? &image.rgba[row * (y - 1)] : nullptr;
        long bestScore = -1;
        std::uint8_t bestType = 0;
        for (std::uint8_t type = 0; type <= 4; ++type) {
            long score = 0;
            for (std::size_t x = 0; x < row; ++x) {
                // Four bytes back is the same channel of the pixel to the left. Neighbours outside
                // the image count as 0, as a PNG decoder assumes.
                int a = x >= 4 ? cur[x - 4] : 0;
                int b = up ? up[x] : 0;
                int c = (x >= 4 && up) ? up[x - 4] : 0;
                int pred = 0;
                switch (type) {
                    case 1: pred = a; break;
                    case 2: pred = b; break;
                    case 3: pred = (a + b) / 2; break;
                    case 4: {
                        // Picks the neighbour nearest to a + b - c, ties going to a, then b. With
                        // a 10, b 20 and c 12 the estimate is 18, the distances are 8, 2 and 6,
                        // and b is chosen.
                        int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                        pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                        break;
                    }
                    default: break;
                }
                // The difference wraps at 256, and the decoder's addition wraps back. For the
                // score it counts as signed: 255 is a difference of -1 and costs 1.
                auto v = static_cast<std::uint8_t>(cur[x] - pred);
                trial[x] = v;
                score += v < 128 ? v : 256 - v;
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                // The swap leaves old bytes in trial, which the next filter overwrites in full.
                best.swap(trial);
            }
        }
        raw.push_back(bestType);
        raw.insert(raw.end(), best.begin(), best.end());
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& image) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    std::vector<std::uint8_t> raw;
    // The one byte more for each row holds its filter type.
    raw.reserve((static_cast<std::size_t>(image.width) * 4 + 1) * image.height);
    FilterRows(image, raw);
    PutChunk(out, "IDAT", ZlibCompress(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePngFile(const std::string& path, const Bitmap& image) {
    // EncodePng reads width * height * 4 bytes, so the buffer must have exactly that size before
    // it runs.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("Screenshot '{}' not written: the image is empty.", path);
        return false;
    }
    std::vector<std::uint8_t> bytes = EncodePng(image);
    // Beside the target, so the rename stays within one file system.
    std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            Log::Error("Screenshot '{}' not written: cannot open the file.", path);
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a failed write shows in the stream's state before
        // the rename. The enclosing scope then closes the file.
        f.flush();
        if (!f) {
            Log::Error("Screenshot '{}' not written: the write failed.", path);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Error("Screenshot '{}' not written: {}.", path, ec.message());
        // ec is used again only after its message has been logged.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace Duskreach::Engine
