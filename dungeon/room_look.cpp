/*
 * Builds a room's floor, walls and colliders as three child objects of its node, all derived from
 * the placed bounds. FloorColour picks the tint from the room's kind. One pass over the cells sets
 * both the drawn wall tiles and the collision grid, so what is seen and what blocks cover the same
 * cells.
 */
#include "dungeon/room_look.h"

#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/tile_walls_collider.h"
#include "engine/render/tile_layer.h"

namespace Duskreach::Dungeon {
namespace {

// The first match wins, so a boss room keeps its colour whatever other flags it has. A room
// without a kind gets the last colour.
Engine::Color FloorColour(const Room& room) {
    const RoomNodeType* type = room.roomNodeType;
    if (type && type->isBossRoom) return {0.24f, 0.13f, 0.16f, 1.f};
    if (type && (type->isCorridorEW || type->isCorridorNS)) return {0.17f, 0.17f, 0.21f, 1.f};
    if (type && type->isEntrance) return {0.16f, 0.2f, 0.22f, 1.f};
    return {0.19f, 0.19f, 0.25f, 1.f};
}

}  // namespace

void BuildRoomLook(InstantiatedRoom& placed, const Room& room) {
    // The bounds are inclusive, hence the + 1: cells 3 to 10 make a width of 8.
    const int width = room.upperBounds.x - room.lowerBounds.x + 1;
    const int height = room.upperBounds.y - room.lowerBounds.y + 1;
    // Leaves before any object is created, so inverted bounds yield no half-built room.
    if (width <= 0 || height <= 0) return;
    Engine::Object& node = placed.object();
    Engine::World& world = node.world();
    const Engine::Vec2 origin{static_cast<float>(room.lowerBounds.x), static_cast<float>(room.lowerBounds.y)};

    Engine::Object& tiles = world.CreateObject("Tiles", &node);
    Engine::TileLayerDef def;
    def.kinds = {
        {"Floor", {.color = FloorColour(room), .outlineColor = {0.f, 0.f, 0.f, 0.25f}, .outlineWidth = 0.03f}},
        {"Wall", {.color = {0.36f, 0.3f, 0.52f, 1.f}, .outlineColor = {0.16f, 0.13f, 0.26f, 1.f}, .outlineWidth = 0.06f}},
    };
    Engine::TileLayer& layer = tiles.AddComponent<Engine::TileLayer>(def);
    const Engine::Vec2i lower{room.lowerBounds.x, room.lowerBounds.y};
    const Engine::Vec2i upper{room.upperBounds.x, room.upperBounds.y};
    // Fills the whole rectangle, border included, so it has to come before the loop that sets the
    // wall tiles.
    layer.FillRect(lower, upper, layer.FindKind("Floor"));

    Engine::TileWallGrid walls;
    walls.width = width;
    walls.height = height;
    walls.origin = origin;
    walls.solid.assign(static_cast<std::size_t>(width * height), 0);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // Only border cells go on: 8 by 6 cells give 48 - 24 = 24 walls. A room one or two
            // cells across is wall throughout.
            if (x != 0 && y != 0 && x != width - 1 && y != height - 1) continue;
            walls.SetSolid(x, y, true);
            // The grid counts from 0 at its own origin, while the tile layer uses floor cells, so
            // the lower corner is added here only.
            layer.SetTile({lower.x + x, lower.y + y}, "Wall");
        }
    Engine::Object& solid = world.CreateObject("Walls", &node);
    solid.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    // The grid is moved into the collider, so walls must not be read after this.
    solid.AddComponent<Engine::TileWallsCollider>(Engine::TileWallsColliderDef{.grid = std::move(walls)});

    Engine::Object& floor = world.CreateObject("Floor", &node);
    floor.SetLayer(Engine::LayerMask::NameToLayer("Room"));
    // The position is the rectangle's middle: lower x 3 and width 8 give 7, so the trigger reaches
    // from 3 to 11, wall ring included.
    floor.SetPosition({origin.x + width / 2.f, origin.y + height / 2.f, 0.f});
    floor.AddComponent<Engine::BoxCollider>(
        Engine::BoxColliderDef{.size = {static_cast<float>(width), static_cast<float>(height)}, .isTrigger = true});
}

}  // namespace Duskreach::Dungeon
