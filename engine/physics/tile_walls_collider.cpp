/*
 * Turns a grid of solid flags into a small set of boxes. SetGrid is the one way in, also for the
 * constructor, so grid_ has as many flags as cells. BuildShape and MergedRects both run MergeRuns
 * and convert its cell ranges with RectOf, so they describe the same rectangles. The run lists are
 * shared scratch space even in const methods, so one collider must not be built from two threads
 * at once.
 */
#include "engine/physics/tile_walls_collider.h"

#include "engine/core/log.h"

namespace Duskreach::Engine {

bool TileWallGrid::IsSolid(int x, int y) const {
    // Cells outside the grid count as empty.
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    auto i = static_cast<std::size_t>(x + y * width);
    return i < solid.size() && solid[i] != 0;
}

void TileWallGrid::SetSolid(int x, int y, bool isSolid) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Makes room for flags not yet allocated; new cells start empty.
    solid.resize(static_cast<std::size_t>(width * height), 0);
    solid[static_cast<std::size_t>(x + y * width)] = isSolid ? 1 : 0;
}

TileWallsCollider::TileWallsCollider(TileWallsColliderDef def) : Collider(def.isTrigger, {}, def.material) {
    SetGrid(std::move(def.grid));
}

std::unique_ptr<Component> TileWallsCollider::Clone() const {
    return std::make_unique<TileWallsCollider>(TileWallsColliderDef{grid_, isTrigger(), material()});
}

void TileWallsCollider::SetGrid(TileWallGrid grid) {
    // Negative sizes are tested first because the casts would turn them into huge values.
    if (grid.width < 0 || grid.height < 0 ||
        grid.solid.size() != static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height)) {
        Log::Error("TileWallsCollider: a {}x{} grid needs {} cell flags, not {}; the walls were not changed.",
                   grid.width, grid.height, grid.width * grid.height, grid.solid.size());
        return;
    }
    grid_ = std::move(grid);
    MarkShapeChanged();
}

// With rows 110, 110 and 111 from the bottom, the first two join as [0, 2) x [0, 2). The third run
// is wider, so it starts its own rectangle, [0, 3) x [2, 3).
void TileWallsCollider::MergeRuns() const {
    // Runs of solid cells along each row, then runs of equal runs stacked upwards. The lists are
    // kept between builds: a room's walls are rebuilt as it is entered.
    std::vector<Run>& done = done_;
    std::vector<Run>& open = open_;
    std::vector<Run>& row = row_;
    std::vector<Run>& next = next_;
    done.clear();
    open.clear();
    for (int y = 0; y < grid_.height; ++y) {
        row.clear();
        for (int x = 0; x < grid_.width;) {
            if (!grid_.IsSolid(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < grid_.width && grid_.IsSolid(x, y)) ++x;
            row.push_back({start, x, y, y + 1});
        }
        next.clear();
        for (Run& r : row) {
            bool merged = false;
            for (Run& o : open) {
                // Only runs with the same two ends join, which keeps every result a full
                // rectangle.
                if (o.x0 == r.x0 && o.x1 == r.x1 && o.y1 == y) {
                    o.y1 = y + 1;
                    next.push_back(o);
                    o.x0 = o.x1 = -1;  // taken
                    merged = true;
                    break;
                }
            }
            if (!merged) next.push_back(r);
        }
        // Runs that this row did not continue are finished; the taken ones live on in next.
        for (const Run& o : open)
            if (o.x0 >= 0) done.push_back(o);
        open.swap(next);
    }
    // Runs that reach the top row are still open here and would be lost otherwise.
    done.insert(done.end(), open.begin(), open.end());
}

TileWallsCollider::Rect TileWallsCollider::RectOf(const Run& r) const {
    Vec2 min = grid_.origin + Vec2{r.x0 * grid_.cellSize.x, r.y0 * grid_.cellSize.y};
    Vec2 size{(r.x1 - r.x0) * grid_.cellSize.x, (r.y1 - r.y0) * grid_.cellSize.y};
    return {min, size};
}

std::vector<TileWallsCollider::Rect> TileWallsCollider::MergedRects() const {
    MergeRuns();
    std::vector<Rect> rects;
    rects.reserve(done_.size());
    for (const Run& r : done_) rects.push_back(RectOf(r));
    return rects;
}

void TileWallsCollider::BuildShape(std::vector<ShapePiece>& out) const {
    MergeRuns();
    for (const Run& run : done_) {
        // Box takes a centre, not a corner: min (0, 0) with size (2, 2) is centred on (1, 1).
        const Rect r = RectOf(run);
        out.push_back(ShapePiece::Box(r.min + r.size * 0.5f, r.size));
    }
}

}  // namespace Duskreach::Engine
