/*
 * Looks up the tile kind at a template cell by way of the map's row text and the legend, with an
 * empty name for whatever is absent.
 */
#include "dungeon/room_prefab.h"

namespace Duskreach::Dungeon {

std::string RoomPrefab::TileAt(const std::string& tag, CellXY cell) const {
    const auto map = tilemaps.find(tag);
    if (map == tilemaps.end()) return {};
    // Rows run downwards: with upperBounds.y at 9, cell y 7 is row 2. Rows may be shorter than the
    // room.
    const int row = upperBounds.y - cell.y;
    const int column = cell.x - lowerBounds.x;
    if (row < 0 || column < 0 || row >= static_cast<int>(map->second.size())) return {};
    const std::string& line = map->second[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(line.size()) || line[static_cast<std::size_t>(column)] == ' ') return {};
    const auto kind = legend.find(std::string(1, line[static_cast<std::size_t>(column)]));
    return kind != legend.end() ? kind->second : std::string();
}

}  // namespace Duskreach::Dungeon
