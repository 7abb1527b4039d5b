#include "assembly/floor_seed.h"

#include "engine/core/random.h"

namespace Duskreach::Foundation {

std::uint32_t FloorSeed(std::uint32_t runSeed, int floor) {
    // A 32-bit finaliser, so that neighbouring floors get unrelated seeds.
    std::uint32_t h = runSeed ^ (static_cast<std::uint32_t>(floor) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

void SeedFloor(std::uint32_t runSeed, int floor) {
    const std::uint32_t seed = FloorSeed(runSeed, floor);
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed ^ 0x5A5A5A5Au);
}

}  // namespace Duskreach::Foundation
