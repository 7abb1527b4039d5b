// The room positions of Dungeon::Utils.
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "dungeon/utils.h"
#include "foundation/shared/run_controller.h"

#include <cmath>
#include <limits>

namespace Duskreach::Dungeon {

Engine::Vec3 Utils::GetSuitableRoomWorldPosition(const Dungeon::Room& room, Engine::Vec3 centerPosition, float range) {
    const Dungeon::InstantiatedRoom* placed = room.instantiatedRoom.get();
    // Without a placed instance there is no grid to search, so the caller gets its own centre back
    // unchanged.
    if (!placed) return centerPosition;
    const auto cells = GetGridCellPositionsInRange(placed->grid, placed->preferredPathList, centerPosition, range);
    // An empty result is caught here because the random pick below needs at least one cell to
    // choose from.
    if (cells.empty()) return centerPosition;
    return placed->grid.CellToWorld(GetRandomElement(cells));
}

std::optional<Engine::Vec3> Utils::GetSpawnPositionNearestToPlayer(Engine::Vec3 playerPosition) {
    const Foundation::RunController* run = Foundation::RunController::Current();
    const Dungeon::Room* room = run ? run->GetCurrentRoom() : nullptr;
    // Also covers the time when no run is current or the run has no current room, since both leave
    // room null.
    if (!room || !room->instantiatedRoom) return std::nullopt;
    const Dungeon::Grid& grid = room->instantiatedRoom->grid;
    std::optional<Engine::Vec3> best;
    // Starting at infinity lets the first cell at a finite distance win. With distances 3, 2 and 2
    // the second cell is returned; with an empty array best stays empty.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Dungeon::CellXY& cell : room->spawnPositionArray) {
        const Engine::Vec3 world = grid.CellToWorld({cell.x, cell.y, 0});
        const float d = std::sqrt(SquaredDistance(world, playerPosition));
        if (d < bestDistance) {  // a later cell wins only when strictly nearer
            bestDistance = d;
            best = world;
        }
    }
    return best;
}

}  // namespace Duskreach::Dungeon
