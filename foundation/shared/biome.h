#pragma once
// The biome of a floor. Loading screens of floors are named after these values.
#include <string_view>

namespace Duskreach::Dungeon {

enum class Biome : int {
    Castle = 0,
    Grassland = 1,
    Desert = 2,
    Snowland = 3,
    Caves = 4,
    Wetland = 5,
    Temple = 6,
    Zenith = 7,
};

inline constexpr int kBiomeCount = 8;

// The value's own name ("Castle" ... "Zenith"); empty for a value outside the list.
constexpr std::string_view BiomeName(Biome biome) {
    switch (biome) {
        case Biome::Castle: return "Castle";
        case Biome::Grassland: return "Grassland";
        case Biome::Desert: return "Desert";
        case Biome::Snowland: return "Snowland";
        case Biome::Caves: return "Caves";
        case Biome::Wetland: return "Wetland";
        case Biome::Temple: return "Temple";
        case Biome::Zenith: return "Zenith";
    }
    return {};
}

}  // namespace Duskreach::Dungeon
