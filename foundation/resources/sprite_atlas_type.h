#pragma once
// The kinds of sprite atlases, by how long they stay loaded.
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
