#pragma once
// Randomness comes only from here, so that a seeded run replays exactly.
// Random: the engine's global source. Real ranges include the upper bound, integer ranges
// exclude it. SharedRandom: a second uniform generator, seeded once from the operating system,
// for picks and shuffles. Both take a seed from tests.
#include <cstdint>
#include <string>

namespace Duskreach::Engine {

// xorshift128: small, fast and the same on every platform.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [0, 1).
    double NextDouble();
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [min, max); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static RandomGenerator& Generator();
};

class SharedRandom {
public:
    static void Seed(std::uint32_t seed);
    static RandomGenerator& Generator();
    static int Next(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
    static double NextDouble() { return Generator().NextDouble(); }
};

class Guid {
public:
    // Version 4, lower case, 8-4-4-4-12.
    static std::string NewGuid();
    static bool IsValid(const std::string& text);
    static void Seed(std::uint32_t seed);
};

}  // namespace Duskreach::Engine
