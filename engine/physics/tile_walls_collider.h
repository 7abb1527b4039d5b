#pragma once
// The walls of a tile layer as one static collider: every solid cell of a grid becomes wall,
// merged into as few rectangles as the layout allows.
#include "engine/physics/collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Duskreach::Engine {

struct TileWallGrid {
    int width = 0;
    int height = 0;
    Vec2 cellSize{1.f, 1.f};
    // Local position of the lower-left corner of cell (0, 0).
    Vec2 origin{};
    // width * height flags, row by row from the bottom: solid[x + y * width].
    std::vector<std::uint8_t> solid;

    bool IsSolid(int x, int y) const;
    void SetSolid(int x, int y, bool isSolid);
};

struct TileWallsColliderDef {
    TileWallGrid grid{};
    bool isTrigger = false;
    PhysicsMaterial material{0.f, 0.f};
};

class TileWallsCollider : public Collider {
public:
    explicit TileWallsCollider(TileWallsColliderDef def = {});
    std::unique_ptr<Component> Clone() const override;
    const TileWallGrid& grid() const { return grid_; }
    // A grid whose flags do not match its size is logged and refused.
    void SetGrid(TileWallGrid grid);
    // The rectangles the walls are built from, as (lower-left, size) in local space.
    struct Rect {
        Vec2 min;
        Vec2 size;
    };
    std::vector<Rect> MergedRects() const;

protected:
    void BuildShape(std::vector<ShapePiece>& out) const override;

private:
    struct Run {
        int x0, x1, y0, y1;  // cells [x0, x1) x [y0, y1)
    };
    // Fills done_ with the merged runs.
    void MergeRuns() const;
    Rect RectOf(const Run& run) const;

    TileWallGrid grid_;
    mutable std::vector<Run> done_, open_, row_, next_;
};

}  // namespace Duskreach::Engine
