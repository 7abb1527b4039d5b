/*
 * Keeps a grid of tile kinds in one flat array covering a rectangle of cells, and draws the part a
 * camera sees. SetTile grows that rectangle when needed and widens the min_/max_ box around the
 * tiles; cells outside the rectangle read as empty. Draw clips the view to the box, fills shades_,
 * then offers the layer to the chunk cache and draws cell by cell only if that declines. changes_
 * goes into the look handed to the cache, so code that writes cells or kinds has to raise it.
 */
#include "engine/render/tile_layer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/color_ops.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

TileLayer::TileLayer(const TileLayerDef& def) : cellSize_(def.cellSize), kinds_(def.kinds), color_(def.color) {
    if (cellSize_.x <= 0.f || cellSize_.y <= 0.f) {
        Log::Error("A tile layer needs a positive cell size; 1 x 1 is used.");
        cellSize_ = {1.f, 1.f};
    }
    // DrawCells places a tile at the middle of its cell, so kinds from the definition get the same
    // centred pivot that AddKind sets.
    for (TileKind& k : kinds_) k.look.pivot = {0.5f, 0.5f};
    SetSortingOrder(def.sortingOrder);
    SetSortingLayer(def.sortingLayer);
}

TileKind TileKindFromJson(const nlohmann::json& data) {
    TileKind k;
    k.look = SpriteFromJson(data);
    k.name = k.look.name;
    return k;
}

// The returned id is the index in kinds_. Cells store these ids and kinds are never removed, so an
// id stays valid for the layer's life.
int TileLayer::AddKind(TileKind kind) {
    kind.look.pivot = {0.5f, 0.5f};  // a tile is centred on its cell
    ++changes_;
    kinds_.push_back(std::move(kind));
    return static_cast<int>(kinds_.size()) - 1;
}

// A linear search: when two kinds share a name, the one added first is found.
int TileLayer::FindKind(std::string_view name) const {
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].name == name) return static_cast<int>(i);
    return kEmpty;
}

// The pointer leads into kinds_, so a later AddKind may move the storage and leave it dangling.
const TileKind* TileLayer::kind(int id) const {
    return id >= 0 && id < static_cast<int>(kinds_.size()) ? &kinds_[static_cast<std::size_t>(id)] : nullptr;
}

// Rows lie one after another from origin_. With origin (-2, 0) and width 5, cell (1, 2) becomes x
// = 3, y = 2 and index 2 * 5 + 3 = 13. An empty layer has width 0, so each lookup gives null.
TileLayer::CellData* TileLayer::At(Vec2i c) {
    int x = c.x - origin_.x, y = c.y - origin_.y;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    return &cells_[static_cast<std::size_t>(y) * width_ + x];
}

const TileLayer::CellData* TileLayer::At(Vec2i c) const { return const_cast<TileLayer*>(this)->At(c); }

// Makes sure At(c) is not null, moving the cells to a larger array if it has to. Pointers taken
// from At earlier are invalid afterwards. The first cell makes a 1 x 1 grid with no slack.
void TileLayer::Grow(Vec2i c) {
    if (At(c)) return;
    Vec2i lo = c, hi = c;
    if (width_ > 0) {
        lo = {std::min(origin_.x, c.x), std::min(origin_.y, c.y)};
        hi = {std::max(origin_.x + width_ - 1, c.x), std::max(origin_.y + height_ - 1, c.y)};
        // Grow with slack so that writing a room tile by tile does not copy every time.
        int sx = width_ / 2 + 4, sy = height_ / 2 + 4;
        // Slack goes only to the side that was exceeded. A 1 x 1 grid at (0, 0) asked for (1, 0)
        // gets sx = 4, so hi.x is 5 and the width 6, while the height stays 1.
        if (c.x < origin_.x) lo.x -= sx;
        if (c.x > origin_.x + width_ - 1) hi.x += sx;
        if (c.y < origin_.y) lo.y -= sy;
        if (c.y > origin_.y + height_ - 1) hi.y += sy;
    }
    int w = hi.x - lo.x + 1, h = hi.y - lo.y + 1;
    std::vector<CellData> next(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Old index to cell, then cell to new index. lo is never above origin_, so neither
            // result is negative.
            int nx = origin_.x + x - lo.x, ny = origin_.y + y - lo.y;
            next[static_cast<std::size_t>(ny) * w + nx] = cells_[static_cast<std::size_t>(y) * width_ + x];
        }
    cells_ = std::move(next);
    // origin_, width_ and height_ change only now, because the copy above still reads the old
    // layout through them.
    origin_ = lo;
    width_ = w;
    height_ = h;
}

void TileLayer::SetTile(Vec2i cell, int kindId) {
    ++changes_;
    if (kindId != kEmpty && !kind(kindId)) {
        Log::Error("Tile layer on '{}': there is no tile kind {}; the cell is cleared.", object().name(), kindId);
        kindId = kEmpty;
    }
    // Clearing neither grows the grid nor shrinks min_/max_, and the cell's transform stays for
    // the next tile put there.
    if (kindId == kEmpty) {
        if (CellData* d = At(cell)) d->kind = kEmpty;
        return;
    }
    Grow(cell);
    At(cell)->kind = kindId;
    // The box starts at the first tile rather than at (0, 0), which would otherwise be counted in
    // for a layer lying far away.
    if (!any_) {
        min_ = max_ = cell;
        any_ = true;
    } else {
        min_ = {std::min(min_.x, cell.x), std::min(min_.y, cell.y)};
        max_ = {std::max(max_.x, cell.x), std::max(max_.y, cell.y)};
    }
}

void TileLayer::SetTile(Vec2i cell, std::string_view kindName) {
    int id = FindKind(kindName);
    // An empty name that matches no kind is a quiet way to clear the cell.
    if (id == kEmpty && !kindName.empty())
        Log::Error("Tile layer on '{}': there is no tile kind '{}'; the cell is cleared.", object().name(), kindName);
    SetTile(cell, id);
}

int TileLayer::GetTile(Vec2i cell) const {
    const CellData* d = At(cell);
    return d ? d->kind : kEmpty;
}

std::string_view TileLayer::GetTileName(Vec2i cell) const {
    const TileKind* k = kind(GetTile(cell));
    return k ? std::string_view(k->name) : std::string_view();
}

void TileLayer::FillRect(Vec2i a, Vec2i b, int kindId) {
    // The corners may come in any order; they are sorted per axis first.
    Vec2i lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    // Growing to both corners up front means at most two copies, and SetTile then finds each cell
    // in place. An empty fill has nothing to make room for.
    if (kindId != kEmpty) {
        Grow(lo);
        Grow(hi);
    }
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) SetTile({x, y}, kindId);
}

// The kinds and their ids survive, the per-cell transforms do not. min_ and max_ keep old values,
// but any_ hides them until the next tile sets them anew.
void TileLayer::ClearAllTiles() {
    ++changes_;
    cells_.clear();
    width_ = height_ = 0;
    origin_ = {};
    any_ = false;
}

// The cell need not hold a tile yet: the grid grows for it, but it stays empty and outside
// bounds().
void TileLayer::SetTransform(Vec2i cell, const TileTransform& t) {
    ++changes_;
    Grow(cell);
    CellData* d = At(cell);
    d->transform = t;
    d->transformed = true;
}

TileTransform TileLayer::GetTransform(Vec2i cell) const {
    const CellData* d = At(cell);
    return d && d->transformed ? d->transform : TileTransform{};
}

std::optional<std::pair<Vec2i, Vec2i>> TileLayer::bounds() const {
    if (!any_) return std::nullopt;
    return std::make_pair(min_, max_);
}

Vec2 TileLayer::CellToWorld(Vec2i cell) const {
    return WorldMatrix(object()).Apply({cell.x * cellSize_.x, cell.y * cellSize_.y});
}

Vec2 TileLayer::GetCellCenterWorld(Vec2i cell) const {
    return WorldMatrix(object()).Apply({(cell.x + 0.5f) * cellSize_.x, (cell.y + 0.5f) * cellSize_.y});
}

Vec2i TileLayer::WorldToCell(Vec2 world) const {
    Vec2 local = WorldMatrix(object()).Inverse().Apply(world);
    // floor keeps negative cells right: with cell size 1, local x = -0.5 belongs to cell -1, while
    // a bare cast would give 0.
    return {static_cast<int>(std::floor(local.x / cellSize_.x)), static_cast<int>(std::floor(local.y / cellSize_.y))};
}

void TileLayer::Draw(RenderContext& ctx) {
    if (!any_ || width_ == 0 || !ctx.painter.drawsPixels()) return;
    Affine2 layerToScreen = ctx.worldToPixels * WorldMatrix(object());
    // The visible cells: the corners of the pixels this camera shows, back in layer space.
    Affine2 inv = layerToScreen.Inverse();
    const float vx0 = static_cast<float>(ctx.view.x), vy0 = static_cast<float>(ctx.view.y);
    const float vx1 = static_cast<float>(ctx.view.x + ctx.view.w), vy1 = static_cast<float>(ctx.view.y + ctx.view.h);
    // All four corners are needed: under rotation the view is a tilted rectangle in layer space,
    // and two opposite corners would not span it.
    Vec2 corners[4] = {inv.Apply({vx0, vy0}), inv.Apply({vx1, vy0}), inv.Apply({vx0, vy1}), inv.Apply({vx1, vy1})};
    float lx = corners[0].x, hx = corners[0].x, ly = corners[0].y, hy = corners[0].y;
    for (const Vec2& c : corners) {
        lx = std::min(lx, c.x);
        hx = std::max(hx, c.x);
        ly = std::min(ly, c.y);
        hy = std::max(hy, c.y);
    }
    // One extra cell per side lets a tile whose transform reaches slightly past its cell still
    // show at the edge. With hx = 7.3 and cell size 1, x1 is 8 unless max_.x is lower.
    int x0 = std::max(min_.x, static_cast<int>(std::floor(lx / cellSize_.x)) - 1);
    int x1 = std::min(max_.x, static_cast<int>(std::floor(hx / cellSize_.x)) + 1);
    int y0 = std::max(min_.y, static_cast<int>(std::floor(ly / cellSize_.y)) - 1);
    int y1 = std::min(max_.y, static_cast<int>(std::floor(hy / cellSize_.y)) + 1);
    if (x0 > x1 || y0 > y1) return;
    // Shaded colours per kind, once per frame.
    shades_.clear();
    // shades_ is indexed by kind id, like kinds_. It must be filled before DrawCached and
    // DrawCells, which both read it.
    for (const TileKind& k : kinds_) shades_.emplace_back(Shade(k.look.color * color_), Shade(k.look.outlineColor * color_));
    if (DrawCached(ctx, layerToScreen)) return;
    DrawCells(ctx.painter, layerToScreen, x0, y0, x1, y1);
}

void TileLayer::DrawCells(Painter& painter, const Affine2& layerToPixels, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const CellData* d = At({x, y});
            if (!d || d->kind == kEmpty) continue;
            // No range check is needed: SetTile stores only kEmpty or ids that exist.
            const TileKind& k = kinds_[static_cast<std::size_t>(d->kind)];
            Vec2 center{(x + 0.5f) * cellSize_.x, (y + 0.5f) * cellSize_.y};
            // The sprite's unit square is scaled to the cell, then moved to its centre. The cell's
            // own transform is multiplied on the right, so it acts first and in cell units: an
            // offset of 0.5 with cell size 2 moves the tile by 1.
            Affine2 cell = Affine2::Translate(center) * Affine2::Scale(cellSize_);
            if (d->transformed)
                cell = cell * Affine2::TRS(d->transform.offset, d->transform.rotation, d->transform.scale);
            const auto& [fill, line] = shades_[static_cast<std::size_t>(d->kind)];
            painter.DrawSprite(k.look, layerToPixels * cell, fill, line);
        }
    }
}

// Opaque tiles only: a see-through one blended into a chunk and the chunk blended over the
// frame would not give the pixels it gives blended over the frame itself.
bool TileLayer::DrawCached(RenderContext& ctx, const Affine2& layerToPixels) {
    // The look gathers what the tiles' appearance depends on. SetColor does not raise changes_;
    // its effect arrives through the colours here.
    look_.tiles = changes_;
    look_.colors.clear();
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        const Rgba8 fill = ToRgba8(shades_[i].first);
        // A kind without an outline counts as having a clear one, so an unused outline colour
        // cannot keep the layer out of the cache.
        const Rgba8 line = kinds_[i].look.outlineWidth > 0.f ? ToRgba8(shades_[i].second) : Rgba8{0, 0, 0, 0};
        // Alpha 0 and 255 pass. A single kind with alpha 128 sends the whole layer to DrawCells,
        // even if no cell uses it.
        if ((fill.a != 0 && fill.a != 255) || (line.a != 0 && line.a != 255)) return false;
        look_.colors.push_back(fill);
        look_.colors.push_back(line);
    }
    look_.scaleX = layerToPixels.a;
    look_.scaleY = layerToPixels.d;
    look_.screen = ctx.screen;
    const Detail::TileChunks::Cells cells{min_.x, min_.y, max_.x, max_.y};
    // The callback draws with the matrix and cell range it is given, not with the visible range
    // that Draw worked out. A false result makes Draw fall back to DrawCells.
    return chunks_.Draw(ctx.painter.device(), ctx.camera, ctx.view, layerToPixels, look_, cellSize_, cells,
                        [&](const Affine2& toPixels, int x0, int y0, int x1, int y1) {
                            DrawCells(ctx.painter, toPixels, x0, y0, x1, y1);
                        });
}

}  // namespace Duskreach::Engine
