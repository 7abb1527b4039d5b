#pragma once
// A 32-bit pixel's four bytes spread into the 16-bit lanes of a 64-bit word, where each lane
// holds a byte times a byte plus another such product without reaching the next: all four
// channels blend in one multiply.
#include <cstdint>

namespace Duskreach::Engine::Detail {

// x / 255, rounded: exact for every product of two bytes.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint64_t Spread(std::uint32_t p) {
    std::uint64_t x = p;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

inline std::uint32_t Gather(std::uint64_t x) {
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(x | (x >> 16));
}

// Each lane divided by 255, rounded (Div255 lane by lane).
inline std::uint64_t LanesDiv255(std::uint64_t v) {
    v += 0x0080008000800080ull;
    return ((v + ((v >> 8) & 0x00FF00FF00FF00FFull)) >> 8) & 0x00FF00FF00FF00FFull;
}

// Lanes of up to 510 cut to 255.
inline std::uint64_t LanesSaturate(std::uint64_t v) {
    const std::uint64_t over = (v >> 8) & 0x0001000100010001ull;
    return (v | (over * 0xFF)) & 0x00FF00FF00FF00FFull;
}

}  // namespace Duskreach::Engine::Detail
