#include "engine/render/detail/tile_chunks.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine::Detail {
namespace {

constexpr std::size_t kMostViews = 4;  // cameras drawing one layer: the game's and the minimap's
constexpr double kMostChunks = 1 << 16;

int FloorDiv(float value, int by) { return static_cast<int>(std::floor(value / static_cast<float>(by))); }

}  // namespace

void TileChunks::Release(View& view, RenderTargets& targets) {
    for (const Chunk& c : view.chunks)
        if (c.texture) targets.ReleaseTarget(c.texture);
    view.chunks.clear();
}

bool TileChunks::Draw(GraphicsDevice& device, const Camera* camera, const IntRect& view, const Affine2& p, const Look& look,
                      Vec2 cellSize, Cells cells, const DrawCells& draw) {
    RenderTargets* targets = TargetsOf(device);
    if (!targets || p.b != 0.f || p.c != 0.f || p.a == 0.f || p.d == 0.f) return false;
    if (!std::isfinite(p.a) || !std::isfinite(p.d) || !std::isfinite(p.tx) || !std::isfinite(p.ty)) return false;
    ++drawCount_;
    auto found = std::find_if(views_.begin(), views_.end(), [&](const View& v) { return v.camera == camera; });
    if (found == views_.end()) {
        if (views_.size() >= kMostViews) {
            found = std::min_element(views_.begin(), views_.end(),
                                     [](const View& a, const View& b) { return a.lastDrawn < b.lastDrawn; });
            if (found->epoch == targets->targetEpoch()) Release(*found, *targets);
            *found = View{};
        } else {
            found = views_.insert(views_.end(), View{});
        }
        found->camera = camera;
    }
    View& v = *found;
    v.lastDrawn = drawCount_;
    const std::uint64_t epoch = targets->targetEpoch();
    constexpr int S = kChunkPixels;
    if (v.epoch == epoch && v.look == look && v.columns == 0) return false;
    if (v.epoch != epoch || !(v.look == look)) {
        // A device's own reset already dropped its targets; another device's are not ours to touch.
        if (v.epoch == epoch) Release(v, *targets);
        v.chunks.clear();
        v.epoch = epoch;
        v.look = look;
        // The pixels the cells can reach, with a cell of margin for tiles that reach over theirs.
        const float xa = p.a * (cells.x0 - 1) * cellSize.x, xb = p.a * (cells.x1 + 2) * cellSize.x;
        const float ya = p.d * (cells.y0 - 1) * cellSize.y, yb = p.d * (cells.y1 + 2) * cellSize.y;
        v.i0 = FloorDiv(std::min(xa, xb), S);
        v.j0 = FloorDiv(std::min(ya, yb), S);
        v.columns = FloorDiv(std::max(xa, xb), S) - v.i0 + 1;
        v.rows = FloorDiv(std::max(ya, yb), S) - v.j0 + 1;
        if (static_cast<double>(v.columns) * v.rows > kMostChunks) {
            v.columns = v.rows = 0;  // a layer this large on screen is drawn directly
            v.chunks.clear();
            return false;
        }
        v.chunks.assign(static_cast<std::size_t>(v.columns) * static_cast<std::size_t>(v.rows), Chunk{});
        v.steadyFrames = 0;
        return false;
    }
    // A fade changes the colours every frame or two: drawn directly until the look holds.
    if (v.steadyFrames < kSteadyFrames) {
        ++v.steadyFrames;
        return false;
    }
    // Whole pixels: a chunk lands where its own pixels were drawn, up to the pan's fraction.
    const int ox = static_cast<int>(std::lround(p.tx)), oy = static_cast<int>(std::lround(p.ty));
    const int ia = std::max(v.i0, FloorDiv(static_cast<float>(view.x - ox), S));
    const int ib = std::min(v.i0 + v.columns - 1, FloorDiv(static_cast<float>(view.x + view.w - 1 - ox), S));
    const int ja = std::max(v.j0, FloorDiv(static_cast<float>(view.y - oy), S));
    const int jb = std::min(v.j0 + v.rows - 1, FloorDiv(static_cast<float>(view.y + view.h - 1 - oy), S));
    for (int j = ja; j <= jb; ++j) {
        for (int i = ia; i <= ib; ++i) {
            Chunk& c = v.chunks[static_cast<std::size_t>(j - v.j0) * v.columns + (i - v.i0)];
            if (c.built && c.cover != TargetCover::Empty && !targets->HasTarget(c.texture)) c = Chunk{};  // dropped unused
            if (!c.built) {
                c.texture = targets->CreateTarget({S, S});
                if (!c.texture || !targets->BeginTarget(c.texture)) {
                    c = Chunk{};
                    return false;  // no images: drawn directly (the chunks copied so far are the same pixels)
                }
                // The chunk's pixels back in layer units, and the cells that reach them.
                const float lxa = static_cast<float>(i * S) / p.a, lxb = static_cast<float>((i + 1) * S) / p.a;
                const float lya = static_cast<float>(j * S) / p.d, lyb = static_cast<float>((j + 1) * S) / p.d;
                const int x0 = std::max(cells.x0, static_cast<int>(std::floor(std::min(lxa, lxb) / cellSize.x)) - 1);
                const int x1 = std::min(cells.x1, static_cast<int>(std::floor(std::max(lxa, lxb) / cellSize.x)) + 1);
                const int y0 = std::max(cells.y0, static_cast<int>(std::floor(std::min(lya, lyb) / cellSize.y)) - 1);
                const int y1 = std::min(cells.y1, static_cast<int>(std::floor(std::max(lya, lyb) / cellSize.y)) + 1);
                if (x0 <= x1 && y0 <= y1)
                    draw(Affine2{p.a, 0.f, 0.f, p.d, -static_cast<float>(i * S), -static_cast<float>(j * S)}, x0, y0, x1, y1);
                c.cover = targets->FinishTarget();
                c.built = true;
                if (c.cover == TargetCover::Empty) {
                    targets->ReleaseTarget(c.texture);
                    c.texture = 0;
                }
            }
            if (c.cover != TargetCover::Empty) targets->DrawTarget(c.texture, i * S + ox, j * S + oy, c.cover == TargetCover::Opaque);
        }
    }
    return true;
}

}  // namespace Duskreach::Engine::Detail
