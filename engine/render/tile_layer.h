#pragma once
// A layer of tiles on a grid: each cell holds a tile kind (a name and a generated look) and an
// optional per-cell transform. Cells may be negative; the layer grows as tiles are written.
// Cell (x, y) covers [x, x+1) * cellSize from the layer object's position.
#include "engine/render/detail/tile_chunks.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

struct Vec2i {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vec2i&) const = default;
};

struct TileKind {
    std::string name{};
    Sprite look{};  // drawn to fill the cell; the look's size is in cells (1 x 1 fills it)
};

// Designer data: the sprite fields with the kind's name, e.g.
//   {"name": "Wall", "shape": "box", "color": "#5D4E86", "outline": "#2A2142", "outlineWidth": 0.06}
TileKind TileKindFromJson(const nlohmann::json& data);

// A cell's own placement of its tile: rotation (degrees), scale and offset in cells.
struct TileTransform {
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    Vec2 offset{0.f, 0.f};
};

struct TileLayerDef {
    Vec2 cellSize{1.f, 1.f};
    std::vector<TileKind> kinds{};
    int sortingOrder = 0;
    int sortingLayer = 0;
    Color color = Color::White();
};

class TileLayer : public CloneableRenderer<TileLayer> {
public:
    static constexpr int kEmpty = -1;

    explicit TileLayer(const TileLayerDef& def = {});
    TileLayer(const TileLayer&) = default;

    int AddKind(TileKind kind);
    int FindKind(std::string_view name) const;
    const TileKind* kind(int id) const;
    int kindCount() const { return static_cast<int>(kinds_.size()); }

    // An unknown kind clears the cell (and is logged).
    void SetTile(Vec2i cell, int kind);
    void SetTile(Vec2i cell, std::string_view kindName);
    int GetTile(Vec2i cell) const;
    bool HasTile(Vec2i cell) const { return GetTile(cell) != kEmpty; }
    // The cell's kind name; empty for an empty cell.
    std::string_view GetTileName(Vec2i cell) const;
    void FillRect(Vec2i min, Vec2i max, int kind);  // both corners included
    void ClearAllTiles();
    void SetTransform(Vec2i cell, const TileTransform& t);
    TileTransform GetTransform(Vec2i cell) const;
    // The smallest box holding every tile written so far; nothing when the layer is empty.
    std::optional<std::pair<Vec2i, Vec2i>> bounds() const;

    Vec2 cellSize() const { return cellSize_; }
    // The world position of a cell's lower-left corner, and of its centre.
    Vec2 CellToWorld(Vec2i cell) const;
    Vec2 GetCellCenterWorld(Vec2i cell) const;
    Vec2i WorldToCell(Vec2 world) const;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    void Draw(RenderContext& context) override;

private:
    struct CellData {
        int kind = kEmpty;
        bool transformed = false;
        TileTransform transform;
    };
    CellData* At(Vec2i cell);
    const CellData* At(Vec2i cell) const;
    void Grow(Vec2i cell);
    void DrawCells(Painter& painter, const Affine2& layerToPixels, int x0, int y0, int x1, int y1) const;
    bool DrawCached(RenderContext& context, const Affine2& layerToPixels);

    Vec2 cellSize_;
    std::vector<TileKind> kinds_;
    Color color_;
    Vec2i origin_{};   // the cell stored at index 0
    int width_ = 0, height_ = 0;
    std::vector<CellData> cells_;
    bool any_ = false;
    Vec2i min_{}, max_{};
    std::vector<std::pair<Color, Color>> shades_;  // this frame's fill and outline per kind
    std::uint64_t changes_ = 0;  // any write to the cells or kinds
    Detail::TileChunks chunks_;
    Detail::TileChunks::Look look_;  // kept to reuse its room
};

}  // namespace Duskreach::Engine
