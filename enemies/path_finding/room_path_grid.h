#pragma once
// What the enemies need of the room they fight in: its cell layout, the movement penalty of
// every cell (0 not walkable, 40 ordinary, 1 preferred path), the preferred-path cells and the
// spawn cells. The placed room fills one; enemies never see the room itself.
#include "foundation/shared/grid.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Duskreach::Enemies::PathFinding {

using Dungeon::Cell;
using Dungeon::CellXY;

class AStar;

struct RoomPathGrid {
    static constexpr int kBlocked = 0;
    static constexpr int kOrdinary = 40;
    static constexpr int kPreferred = 1;

    Dungeon::Grid grid;
    // The room's inclusive corner cells in the layout's coordinates.
    CellXY lowerBounds;
    CellXY upperBounds;
    // width * height penalties, indexed [x * height + y] by the grid index (cell - lowerBounds).
    std::vector<int> movementPenalty;
    std::vector<Cell> preferredPathList;
    std::vector<CellXY> spawnPositionArray;

    int width() const { return upperBounds.x - lowerBounds.x + 1; }
    int height() const { return upperBounds.y - lowerBounds.y + 1; }
    // Sizes the penalty table to the bounds, every cell ordinary.
    void Resize(CellXY lower, CellXY upper);
    // By grid index; 0 outside the table.
    int PenaltyAt(int x, int y) const;
    void SetPenalty(int x, int y, int penalty);
    // A room cell inside the table and not blocked.
    bool IsWalkable(Cell cell) const;
    Engine::Vec3 CellCentre(Cell cell) const;
    // The grid's own search, made on first use; its node array serves every later search.
    AStar& Search() const;

private:
    mutable std::shared_ptr<AStar> search_;
};

// Where the enemies find the grid of the room being fought in. The run scene names the source
// once; a room that knows its own grid answers for itself.
class RoomPathGridSource {
public:
    virtual ~RoomPathGridSource() = default;
    // None outside a room.
    virtual const RoomPathGrid* CurrentRoomPathGrid() = 0;

    static RoomPathGridSource* Current() { return current_; }
    static void SetCurrent(RoomPathGridSource* source) { current_ = source; }
    static const RoomPathGrid* CurrentGrid() { return current_ ? current_->CurrentRoomPathGrid() : nullptr; }

private:
    static inline RoomPathGridSource* current_ = nullptr;
};

}  // namespace Duskreach::Enemies::PathFinding
