/*
 * Turns a room's tile names into movement costs for path finding and answers position queries on
 * them. BuildPenaltyGrid starts from a grid filled with the ordinary cost, marks the preferred
 * tiles and then blocks the unwalkable ones, so a block has the last word. Entries count from 0,
 * template cells from the lower bounds and world points from the origin; the queries convert
 * between the three.
 */
#include "dungeon/room_penalty_grid.h"

#include "engine/core/same_ignoring_case.h"

#include <cctype>
#include <cmath>

namespace Duskreach::Dungeon {

RoomPenaltyGrid::RoomPenaltyGrid(CellXY lower, CellXY upper, Engine::Vec3 origin)
    : lower_(lower), width_(upper.x - lower.x + 1), height_(upper.y - lower.y + 1), origin_(origin) {
    // Inverted bounds give a negative side, and two negative sides would multiply to a positive
    // count, so each is clamped to 0 before the product sizes the storage.
    if (width_ < 0) width_ = 0;
    if (height_ < 0) height_ = 0;
    values_.assign(static_cast<std::size_t>(width_ * height_), kOrdinary);
}

Engine::Vec3 RoomPenaltyGrid::IndexToWorld(int i, int j) const {
    const CellXY c = IndexToCell(i, j);
    return {origin_.x + static_cast<float>(c.x) + 0.5f, origin_.y + static_cast<float>(c.y) + 0.5f, 0.f};
}

std::optional<CellXY> RoomPenaltyGrid::WorldToIndex(Engine::Vec3 world) const {
    // Floor, not a plain cast, keeps points left of the origin in their own cell: with lower_.x at
    // −3, an offset of −2.5 gives −3 and so entry 0, where truncation would give entry 1.
    const int i = static_cast<int>(std::floor(world.x - origin_.x)) - lower_.x;
    const int j = static_cast<int>(std::floor(world.y - origin_.y)) - lower_.y;
    if (!Contains(i, j)) return std::nullopt;
    return CellXY{i, j};
}

std::optional<CellXY> RoomPenaltyGrid::NearestOpenIndex(Engine::Vec3 world, int clearance, const std::vector<Engine::Vec3>& avoid,
                                                        float apart) const {
    auto open = [&](int i, int j) {
        // A square that reaches past the grid fails too, since IsWalkable is false outside it: a
        // clearance of 1 rules out the outermost entries.
        for (int dj = -clearance; dj <= clearance; ++dj)
            for (int di = -clearance; di <= clearance; ++di)
                if (!IsWalkable(i + di, j + dj)) return false;
        return true;
    };
    std::optional<CellXY> best;
    float bestGap = 0.f;
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            const Engine::Vec3 at = IndexToWorld(i, j);
            const float gap = std::hypot(at.x - world.x, at.y - world.y);
            // Equal gaps keep the entry found first, the one with the lower j and then the lower
            // i.
            if (best && gap >= bestGap) continue;
            bool farEnough = true;
            for (const Engine::Vec3& a : avoid) farEnough = farEnough && std::hypot(at.x - a.x, at.y - a.y) >= apart;
            if (!farEnough || !open(i, j)) continue;
            best = CellXY{i, j};
            bestGap = gap;
        }
    return best;
}

RoomPenaltyGrid BuildPenaltyGrid(CellXY lower, CellXY upper, Engine::Vec3 origin, const TileNameAt& collision,
                                 const TileNameAt& water, std::string_view preferredTile,
                                 const std::vector<std::string>& unwalkableTiles, std::vector<Cell>& preferredPathList) {
    RoomPenaltyGrid grid(lower, upper, origin);
    const int dx = upper.x - lower.x;
    const int dy = upper.y - lower.y;
    preferredPathList.clear();
    for (int i = 0; i <= dx; ++i) {
        for (int j = 0; j <= dy; ++j) {
            const CellXY c{lower.x + i, lower.y + j};
            const std::string_view t = collision ? collision(c) : std::string_view();
            const std::string_view v = water ? water(c) : std::string_view();
            if (!t.empty() && !preferredTile.empty() && Engine::SameIgnoringCase(t, preferredTile)) {
                grid.SetPenalty(i, j, RoomPenaltyGrid::kPreferred);
                // With dx 20 the listed columns are 6 to 14; a room with dx below 12 lists
                // nothing.
                if (i > 5 && i < dx - 5 && j > 5 && j < dy - 5) preferredPathList.push_back({c.x, c.y, 0});
            }
            for (const std::string& blocked : unwalkableTiles) {
                if ((!t.empty() && Engine::SameIgnoringCase(t, blocked)) || (!v.empty() && Engine::SameIgnoringCase(v, blocked))) {
                    grid.SetPenalty(i, j, RoomPenaltyGrid::kBlocked);
                    break;
                }
            }
        }
    }
    return grid;
}

}  // namespace Duskreach::Dungeon
