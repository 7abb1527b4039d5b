#pragma once
// The drawn part of a room asset (the data at a template's roomAddress): the tile kinds, a
// legend of one character per kind, and the ten tile maps as rows of characters, the first row
// the template's top (upperBounds.y), the first column its lowerBounds.x; a space is no tile.
#include "engine/save/json.h"
#include "dungeon/doorway.h"

#include <map>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

struct RoomPrefab {
    CellXY lowerBounds;
    CellXY upperBounds;
    // Kind definitions as the tile layers read them ({"name", "shape", "color", ...}).
    Engine::Json tileKinds = Engine::Json::array();
    std::map<std::string, std::string> legend;
    // By tag: "groundTilemap", "waterTilemap", "decoration1Tilemap", "decoration2Tilemap",
    // "wallTilemap", "wallDeco1Tilemap", "wallDeco2Tilemap", "frontTilemap", "collisionTilemap",
    // "minimapTilemap".
    std::map<std::string, std::vector<std::string>> tilemaps;
    // The room's scenery: the sprite fields of each piece with its template cell and whether it
    // gives light, e.g. {"name": "Lamp", "shape": "circle", "color": "#F0C060", "x": 3, "y": 4,
    // "hasLighting": true}.
    Engine::Json scenery = Engine::Json::array();
    // The room's props (hazards, breakables, chests, wildlife, lights, areas), each with its
    // "kind" and template cell.
    Engine::Json props = Engine::Json::array();

    // The kind name at a template cell of a map; empty for none.
    std::string TileAt(const std::string& tag, CellXY cell) const;
};

DUSKREACH_RECORD_READER(RoomPrefab, lowerBounds, upperBounds, tileKinds, legend, tilemaps, scenery, props)

}  // namespace Duskreach::Dungeon
