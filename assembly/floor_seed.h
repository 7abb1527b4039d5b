#pragma once
// The seed of one floor of a run: the run's seed mixed with the floor's number. SeedFloor sets
// the engine's random sources from it at the floor's start.
#include <cstdint>

namespace Duskreach::Foundation {

std::uint32_t FloorSeed(std::uint32_t runSeed, int floor);
void SeedFloor(std::uint32_t runSeed, int floor);

}  // namespace Duskreach::Foundation
