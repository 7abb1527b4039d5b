#pragma once
// The biome of a floor. Loading screens of floors are named after these values.
#include "engine/core/enum_names.h"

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

}  // namespace Duskreach::Dungeon

namespace Duskreach::Engine {
template <>
struct EnumNames<Dungeon::Biome> {
    static constexpr std::string_view names[] = {"Castle", "Grassland", "Desert", "Snowland", "Caves", "Wetland",
                                                 "Temple", "Zenith"};
};
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

// The value's own name ("Castle" ... "Zenith"); empty for a value outside the list.
constexpr std::string_view BiomeName(Biome biome) { return Engine::EnumNameOf(biome); }

}  // namespace Duskreach::Dungeon
