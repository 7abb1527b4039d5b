#pragma once
// A room's cell grid: integer cells of one size from an origin. A cell's world position is its
// origin corner.
#include "engine/core/math.h"

#include <cmath>

namespace Duskreach::Dungeon {

struct Cell {
    int x = 0;
    int y = 0;
    int z = 0;
    constexpr bool operator==(const Cell&) const = default;
};

struct CellXY {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const CellXY&) const = default;
};

struct Grid {
    Engine::Vec3 origin{};
    float cellSize = 1.f;

    Cell WorldToCell(Engine::Vec3 world) const {
        return {static_cast<int>(std::floor((world.x - origin.x) / cellSize)),
                static_cast<int>(std::floor((world.y - origin.y) / cellSize)),
                static_cast<int>(std::floor((world.z - origin.z) / cellSize))};
    }
    Engine::Vec3 CellToWorld(Cell cell) const {
        return {origin.x + static_cast<float>(cell.x) * cellSize, origin.y + static_cast<float>(cell.y) * cellSize,
                origin.z + static_cast<float>(cell.z) * cellSize};
    }
};

}  // namespace Duskreach::Dungeon
