/*
 * Keeps a room's movement penalties in one flat table, turns layout cells into table indices by
 * subtracting the lower bounds, and lends out the A* object that searches the grid.
 */
#include "enemies/path_finding/room_path_grid.h"

#include "enemies/path_finding/a_star.h"

namespace Duskreach::Enemies::PathFinding {

void RoomPathGrid::Resize(CellXY lower, CellXY upper) {
    lowerBounds = lower;
    upperBounds = upper;
    const int w = width(), h = height();
    // Inclusive corners (-2, 3) and (1, 5) give 4 x 3 = 12 entries; inverted corners leave the
    // table empty.
    movementPenalty.assign(w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) : 0, kOrdinary);
}

int RoomPathGrid::PenaltyAt(int x, int y) const {
    const int h = height();
    if (x < 0 || y < 0 || x >= width() || y >= h) return kBlocked;
    // With height 3, (2, 1) is entry 7. The range check above also stops y = 3 from reading the
    // first entry of the next column.
    return movementPenalty[static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y)];
}

void RoomPathGrid::SetPenalty(int x, int y, int penalty) {
    const int h = height();
    if (x < 0 || y < 0 || x >= width() || y >= h) return;
    movementPenalty[static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y)] = penalty;
}

bool RoomPathGrid::IsWalkable(Cell cell) const {
    return PenaltyAt(cell.x - lowerBounds.x, cell.y - lowerBounds.y) != kBlocked;
}

Engine::Vec3 RoomPathGrid::CellCentre(Cell cell) const {
    Engine::Vec3 corner = grid.CellToWorld({cell.x, cell.y, 0});
    return {corner.x + 0.5f, corner.y + 0.5f, 0.f};
}

AStar& RoomPathGrid::Search() const {
    // Copies of the grid made after this point share the one search object.
    if (!search_) search_ = std::make_shared<AStar>();
    return *search_;
}

}  // namespace Duskreach::Enemies::PathFinding
