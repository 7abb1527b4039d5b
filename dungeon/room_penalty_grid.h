#pragma once
// A placed room's movement-penalty grid for the enemies' path finding: one entry per template
// cell, 0 not walkable, 40 ordinary, 1 on the preferred path. Entry (i, j) belongs to template
// cell (lower.x + i, lower.y + j); the room's scene object stands at origin, one cell a unit.
#include "engine/core/math.h"
#include "foundation/shared/grid.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

class RoomPenaltyGrid {
public:
    static constexpr std::int32_t kBlocked = 0;
    static constexpr std::int32_t kOrdinary = 40;
    static constexpr std::int32_t kPreferred = 1;

    RoomPenaltyGrid() = default;
    RoomPenaltyGrid(CellXY lower, CellXY upper, Engine::Vec3 origin);

    int width() const { return width_; }
    int height() const { return height_; }
    CellXY lower() const { return lower_; }
    Engine::Vec3 origin() const { return origin_; }

    std::int32_t Penalty(int i, int j) const { return values_[static_cast<std::size_t>(i + j * width_)]; }
    void SetPenalty(int i, int j, std::int32_t value) { values_[static_cast<std::size_t>(i + j * width_)] = value; }
    bool Contains(int i, int j) const { return i >= 0 && j >= 0 && i < width_ && j < height_; }
    bool IsWalkable(int i, int j) const { return Contains(i, j) && Penalty(i, j) != kBlocked; }

    CellXY IndexToCell(int i, int j) const { return {lower_.x + i, lower_.y + j}; }
    // The world centre of entry (i, j).
    Engine::Vec3 IndexToWorld(int i, int j) const;
    // The entry under a world point; none outside the room.
    std::optional<CellXY> WorldToIndex(Engine::Vec3 world) const;
    // The entry whose centre is nearest a world point, with every entry within clearance of it
    // (a square) walkable, and its centre at least apart from each of the avoided points; none
    // when the room has no such entry.
    std::optional<CellXY> NearestOpenIndex(Engine::Vec3 world, int clearance, const std::vector<Engine::Vec3>& avoid = {},
                                           float apart = 0.f) const;

private:
    CellXY lower_;
    int width_ = 0, height_ = 0;
    Engine::Vec3 origin_{};
    std::vector<std::int32_t> values_;
};

// The tile names at a template cell; empty for no tile.
using TileNameAt = std::function<std::string_view(CellXY)>;

// Builds the grid and the preferred cells (template cells, z 0) away from the walls: a preferred
// tile gives 1, and is listed when 5 < i < dx − 5 and 5 < j < dy − 5; a collision or water tile
// of the unwalkable list gives 0. Names compare without regard to case.
RoomPenaltyGrid BuildPenaltyGrid(CellXY lower, CellXY upper, Engine::Vec3 origin, const TileNameAt& collision,
                                 const TileNameAt& water, std::string_view preferredTile,
                                 const std::vector<std::string>& unwalkableTiles, std::vector<Cell>& preferredPathList);

}  // namespace Duskreach::Dungeon
