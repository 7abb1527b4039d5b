/*
 * Produces pseudo-random numbers from four 32-bit words of state, and builds random identifiers
 * from them. Floats, doubles and ranges all come from NextUInt, so a replay needs the same seed
 * and the same order of calls. Global, Shared and GuidSource each hold their own generator, made
 * on first use, so draws from one do not shift the sequence of another.
 */
#include "engine/core/random.h"

#include <cctype>
#include <random>

namespace Duskreach::Engine {

void RandomGenerator::Seed(std::uint32_t seed) {
    // The same expansion of one seed into four words a Mersenne initialiser uses.
    x_ = seed;
    // Unsigned arithmetic wraps modulo 2^32. Seed 0 gives y_ = 1 and z_ = 1812433254.
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
    // With all four words zero, NextUInt would return 0 for ever.
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

float RandomGenerator::Value() {
    // The low 23 bits fit a float exactly, and dividing by their maximum lets both 0 and 1 occur.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

double RandomGenerator::NextDouble() { return static_cast<double>(NextUInt()) / 4294967296.0; }

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    // An empty range uses no draw, and span is never 0 in the modulo below.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the distance between two ints can exceed an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // For Range(-5, 5) span is 10, so a draw of 27 gives -5 + 7 = 2.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

namespace {
std::uint32_t OsSeed() {
    std::random_device device;
    return device();
}
RandomGenerator& Global() {
    static RandomGenerator g(OsSeed());
    return g;
}
RandomGenerator& Shared() {
    static RandomGenerator g(OsSeed());
    return g;
}
RandomGenerator& GuidSource() {
    static RandomGenerator g(OsSeed());
    return g;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Global().Seed(seed); }
float Random::value() { return Global().Value(); }
float Random::Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
int Random::Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
RandomGenerator& Random::Generator() { return Global(); }

void SharedRandom::Seed(std::uint32_t seed) { Shared().Seed(seed); }
RandomGenerator& SharedRandom::Generator() { return Shared(); }

void Guid::Seed(std::uint32_t seed) { GuidSource().Seed(seed); }

std::string Guid::NewGuid() {
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        std::uint32_t v = GuidSource().NextUInt();
        // Lowest byte first, so a seed gives the same text whatever the machine's byte order.
        for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

// Checks the shape only: either letter case passes, and the version and variant digits are not
// tested.
bool Guid::IsValid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace Duskreach::Engine
