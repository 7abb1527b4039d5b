#pragma once
// A tile layer's look cached in square images ("chunks") on a grid of window pixels, one grid
// per camera: drawn once, then laid over each frame with one copy per chunk in view. A camera's
// pan moves the copies; anything else that changes the pixels (tiles, colours, zoom, window
// size, the device or its reset) starts the grid over.
#include "engine/render/affine2.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_targets.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Duskreach::Engine {
class Camera;
}

namespace Duskreach::Engine::Detail {

class TileChunks {
public:
    static constexpr int kChunkPixels = 128;
    // Frames a look must hold before chunks are drawn for it.
    static constexpr int kSteadyFrames = 10;

    // What the chunk pixels depend on besides the camera's pan.
    struct Look {
        std::uint64_t tiles = 0;        // the layer's change count
        std::vector<Rgba8> colors;      // each kind's fill and outline, as drawn
        float scaleX = 0.f, scaleY = 0.f;  // layer units to pixels
        IntSize screen;
        bool operator==(const Look&) const = default;
    };
    // Draws the layer's cells in [from, to] (both included) through layerToPixels.
    using DrawCells = std::function<void(const Affine2& layerToPixels, int x0, int y0, int x1, int y1)>;

    TileChunks() = default;
    // A copy (an instantiated layer) draws chunks of its own.
    TileChunks(const TileChunks&) {}
    TileChunks& operator=(const TileChunks&) {
        views_.clear();
        return *this;
    }

    // Draws the layer's cells (those holding tiles) of cellSize through the chunks, building those
    // in view that are missing. False when this frame must be drawn directly instead: no
    // targets, a view that is not upright, or a look that changed since the last frame (a zoom
    // or a colour fade would rebuild every frame: the look must hold for kSteadyFrames).
    struct Cells {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // both corners included
    };
    bool Draw(GraphicsDevice& device, const Camera* camera, const IntRect& view, const Affine2& layerToPixels,
              const Look& look, Vec2 cellSize, Cells cells, const DrawCells& draw);

private:
    struct Chunk {
        TextureId texture = 0;
        bool built = false;
        TargetCover cover = TargetCover::Empty;
    };
    struct View {
        const Camera* camera = nullptr;  // compared only, never followed
        std::uint64_t epoch = 0;
        Look look;
        int i0 = 0, j0 = 0, columns = 0, rows = 0;  // the chunk grid over the layer's cells
        std::vector<Chunk> chunks;
        std::uint64_t lastDrawn = 0;
        int steadyFrames = 0;
    };
    static void Release(View& view, RenderTargets& targets);

    std::vector<View> views_;
    std::uint64_t drawCount_ = 0;
};

}  // namespace Duskreach::Engine::Detail
