/*
 * Gives the path finder one cached walking grid per placed room. While enabled, the source is
 * registered as the current one; a query goes from the player's position through RoomAt to a room,
 * then through GridOf to that room's grid. GridOf builds a grid on first need and drops those
 * whose rooms are no longer alive. Cells keep the room's template coordinates, and grid indices
 * count from its lower bound.
 */
#include "assembly/room_path_grid_source.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/tile_walls_collider.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"

#include <algorithm>

namespace Duskreach::Foundation {

using Enemies::PathFinding::RoomPathGrid;

void RoomPathGridSource::OnEnable() { Enemies::PathFinding::RoomPathGridSource::SetCurrent(this); }

// Clears the registration only while it is still this source's, so one registered later keeps its
// place. OnDestroy runs this too, and a second run changes nothing.
void RoomPathGridSource::OnDisable() {
    if (Enemies::PathFinding::RoomPathGridSource::Current() == this) Enemies::PathFinding::RoomPathGridSource::SetCurrent(nullptr);
}

Dungeon::Room* RoomPathGridSource::RoomAt(Engine::Vec3 point) {
    Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    if (!builder) return nullptr;
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
        const Dungeon::InstantiatedRoom* placed = room->instantiatedRoom.get();
        if (!placed || !placed->object().activeInHierarchy()) continue;
        // The room's grid counts template cells.
        const Dungeon::Cell c = placed->grid.WorldToCell(point);
        // Both bounds are inclusive: a lower x of 0 and an upper x of 9 give the room ten columns.
        if (c.x >= room->templateLowerBounds.x && c.x <= room->templateUpperBounds.x && c.y >= room->templateLowerBounds.y &&
            c.y <= room->templateUpperBounds.y)
            return room;
    }
    return nullptr;
}

const RoomPathGrid* RoomPathGridSource::CurrentRoomPathGrid() {
    Dungeon::Room* room = nullptr;
    if (const Engine::Object* player = object().world().FindWithTag(Settings::playerTag)) room = RoomAt(player->position());
    if (!room)
        if (const RunController* run = RunController::Current()) room = run->GetCurrentRoom();
    return room ? GridOf(*room) : nullptr;
}

// The grid is a snapshot of the walls and obstacles at the room's first call. The pointer leads
// into grids_, so it holds only until a call adds or erases an entry.
const RoomPathGrid* RoomPathGridSource::GridOf(const Dungeon::Room& room) {
    if (!room.instantiatedRoom) return nullptr;
    // Rooms of an earlier floor are gone: their grids go with them.
    std::erase_if(grids_, [](const Entry& e) { return !Engine::Lifetimes::Alive(e.room); });
    for (const Entry& e : grids_)
        if (e.room == room.lifetimeId()) return &e.grid;
    grids_.push_back({room.lifetimeId(), BuildGrid(room)});
    return &grids_.back().grid;
}

RoomPathGrid RoomPathGridSource::BuildGrid(const Dungeon::Room& room) {
    RoomPathGrid g;
    const Dungeon::InstantiatedRoom* placed = room.instantiatedRoom.get();
    // In the room's own template cells, as its grid and its penalty table count them.
    g.Resize(room.templateLowerBounds, room.templateUpperBounds);
    g.spawnPositionArray = room.spawnPositionArray;
    if (!placed) return g;
    g.grid = placed->grid;
    g.preferredPathList = placed->preferredPathList;
    const Dungeon::RoomPenaltyGrid& penalties = placed->aStarRoomMovementPenalty;
    for (int x = 0; x < penalties.width() && x < g.width(); ++x)
        for (int y = 0; y < penalties.height() && y < g.height(); ++y) g.SetPenalty(x, y, penalties.Penalty(x, y));
    // Anything else standing on the obstacle layer (pillars, props) closes the cells it covers.
    auto& physics = placed->object().world().GetService<Engine::Physics>();
    const Engine::LayerMask obstacles = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Obstacle"));
    // Brings the colliders to where their objects now stand, before the points below are tested.
    physics.SyncTransforms();
    for (int x = 0; x < g.width(); ++x)
        for (int y = 0; y < g.height(); ++y) {
            if (g.PenaltyAt(x, y) == RoomPathGrid::kBlocked) continue;
            // Turns the index into a template cell: with a lower x of -4, index 3 is cell -1. Only
            // the cell's centre is tested, so an obstacle that touches just a corner leaves it
            // open.
            const Engine::Vec3 centre = g.CellCentre({room.templateLowerBounds.x + x, room.templateLowerBounds.y + y, 0});
            if (physics.OverlapPoint({centre.x, centre.y}, obstacles)) g.SetPenalty(x, y, RoomPathGrid::kBlocked);
        }
    return g;
}

}  // namespace Duskreach::Foundation
