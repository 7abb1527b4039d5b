#pragma once
// The run scene's answer to the enemies' question "which grid do we walk": the placed room the
// player stands in (else the run's current room), as a path grid built once per room from its
// bounds, its wall tiles and whatever else sits on the obstacle layer, its preferred-path cells
// and its spawn cells.
#include "enemies/path_finding/room_path_grid.h"
#include "engine/core/component.h"

#include <map>

namespace Duskreach::Dungeon {
class Room;
}

namespace Duskreach::Foundation {

class RoomPathGridSource : public Engine::Component, public Enemies::PathFinding::RoomPathGridSource {
public:
    const Enemies::PathFinding::RoomPathGrid* CurrentRoomPathGrid() override;
    // The grid of one placed room, built on first use.
    const Enemies::PathFinding::RoomPathGrid* GridOf(const Dungeon::Room& room);
    static Enemies::PathFinding::RoomPathGrid BuildGrid(const Dungeon::Room& room);
    // The room whose bounds hold the point, else none.
    static Dungeon::Room* RoomAt(Engine::Vec3 point);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    struct Entry {
        Engine::LifetimeId room;
        Enemies::PathFinding::RoomPathGrid grid;
    };
    std::vector<Entry> grids_;
};

}  // namespace Duskreach::Foundation
