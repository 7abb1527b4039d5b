#pragma once
// The kinds of sprite atlases, by how long they stay loaded.
#include "engine/core/enum_names.h"

namespace Duskreach::Foundation {

enum class SpriteAtlasType : int {
    Characters = 0,
    Enemies = 1,
    Biome = 2,
    Items = 3,
    UI = 4,
    Town = 5,
};

}  // namespace Duskreach::Foundation

namespace Duskreach::Engine {
template <>
struct EnumNames<Foundation::SpriteAtlasType> {
    static constexpr std::string_view names[] = {"Characters", "Enemies", "Biome", "Items", "UI", "Town"};
};
}  // namespace Duskreach::Engine
