#pragma once
// One opening of a room template, and the side it opens on.
#include "engine/core/enum_names.h"
#include "foundation/shared/grid.h"
#include "engine/save/json.h"

#include <cstdint>
#include <string>

namespace Duskreach::Dungeon {

enum class Orientation : std::int32_t { North = 0, East = 1, South = 2, West = 3, None = 4 };

constexpr Orientation Opposite(Orientation o) {
    switch (o) {
        case Orientation::North: return Orientation::South;
        case Orientation::South: return Orientation::North;
        case Orientation::East: return Orientation::West;
        case Orientation::West: return Orientation::East;
        default: return Orientation::None;
    }
}

struct Doorway {
    CellXY position;
    Orientation orientation = Orientation::None;
    // The door's template name; empty for no door.
    std::string doorPrefab{};
    // Top-left cell of the tile block that closes the doorway when it leads nowhere.
    CellXY doorwayStartCopyPosition{};
    std::int32_t doorwayCopyTileWidth = 0;
    std::int32_t doorwayCopyTileHeight = 0;
    // Run-time state of a placed room's copy.
    bool isConnected = false;
    bool isUnavailable = false;
};

DUSKREACH_RECORD(CellXY, x, y)
DUSKREACH_RECORD(Doorway, position, orientation, doorPrefab, doorwayStartCopyPosition, doorwayCopyTileWidth,
                 doorwayCopyTileHeight, isConnected, isUnavailable)

}  // namespace Duskreach::Dungeon

namespace Duskreach::Engine {
template <>
struct EnumNames<Dungeon::Orientation> {
    static constexpr std::string_view names[] = {"North", "East", "South", "West", "None"};
};
}  // namespace Duskreach::Engine
