/*
 * Checks TileLayer first as a grid, whose cells are set, read and converted to and from world
 * positions, and then as something a camera draws. The view tests step the world with a recording
 * device in place of a real one and search its calls by colour, which tells floor tiles from wall
 * tiles. A tile or camera change is therefore followed by a Step before anything is checked.
 */
#include "engine/render/tile_layer.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "support/log_capture.h"
#include "support/recording_graphics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Duskreach::Engine {
namespace {

class TileLayerTest : public ::testing::Test {
protected:
    TileLayerTest() {
        Object& o = world.CreateObject("Walls");
        // An origin away from zero and cells of half a unit make a conversion that forgets either
        // one give a wrong answer.
        o.SetPosition({10.f, 5.f, 0.f});
        TileLayerDef def;
        def.cellSize = {0.5f, 0.5f};
        // A kind's index is its place in this list: Floor is 0 and Wall is 1, which SetTile
        // accepts as well as the names.
        def.kinds = {{"Floor", {}}, {"Wall", {}}};
        layer = &o.AddComponent<TileLayer>(def);
    }
    World world;
    // Not owned: the component belongs to its object in the world.
    TileLayer* layer = nullptr;
};

TEST_F(TileLayerTest, CellsHoldKindsAnywhereIncludingNegativeCells) {
    layer->SetTile({0, 0}, "Floor");
    layer->SetTile({-7, 3}, "Wall");
    layer->SetTile({40, -12}, 1);
    EXPECT_EQ(layer->GetTileName({0, 0}), "Floor");
    EXPECT_EQ(layer->GetTileName({-7, 3}), "Wall");
    EXPECT_EQ(layer->GetTile({40, -12}), 1);
    EXPECT_EQ(layer->GetTileName({0, 0}), "Floor") << "growing the grid keeps earlier cells";
    EXPECT_FALSE(layer->HasTile({1, 1}));
    // Reading far outside the filled area answers with an empty name and does not fail.
    EXPECT_EQ(layer->GetTileName({1000, 1000}), "");
    auto b = layer->bounds();
    ASSERT_TRUE(b);
    // The bounds include both corners. No single cell sits at either: x comes from -7 and 40, y
    // from -12 and 3.
    EXPECT_EQ(b->first, (Vec2i{-7, -12}));
    EXPECT_EQ(b->second, (Vec2i{40, 3}));
    layer->SetTile({0, 0}, TileLayer::kEmpty);
    EXPECT_FALSE(layer->HasTile({0, 0}));
}

TEST_F(TileLayerTest, UnknownKindClearsTheCellAndIsLogged) {
    Testing::LogCapture log;
    layer->SetTile({2, 2}, "Floor");
    layer->SetTile({2, 2}, "Lava");
    EXPECT_FALSE(layer->HasTile({2, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lava"));
}

TEST_F(TileLayerTest, KindsComeFromDesignerData) {
    TileKind lava = TileKindFromJson(nlohmann::json::parse(R"({"name": "Lava", "shape": "diamond", "color": "#FF5500"})"));
    int id = layer->AddKind(lava);
    layer->SetTile({1, 1}, "Lava");
    EXPECT_EQ(layer->GetTile({1, 1}), id);
    EXPECT_EQ(layer->kind(id)->look.shape, Shape::Diamond);
    EXPECT_EQ(layer->kind(id)->look.pivot, (Vec2{0.5f, 0.5f})) << "tiles are centred on their cells";
}

TEST_F(TileLayerTest, CellsAndWorldPositionsConvert) {
    // 10 + 2 * 0.5 is 11 and 5 - 1 * 0.5 is 4.5, the cell's lower corner; the centre adds another
    // 0.25 each way.
    EXPECT_EQ(layer->CellToWorld({2, -1}), (Vec2{11.f, 4.5f}));
    EXPECT_EQ(layer->GetCellCenterWorld({0, 0}), (Vec2{10.25f, 5.25f}));
    EXPECT_EQ(layer->WorldToCell({10.1f, 5.4f}), (Vec2i{0, 0}));
    // 9.9 lies 0.1 left of the origin, which is -0.2 cells. Truncating would give 0 and make the
    // cells on both sides of the origin share an index.
    EXPECT_EQ(layer->WorldToCell({9.9f, 4.9f}), (Vec2i{-1, -1})) << "cells floor, not truncate";
}

// A corner camera (as the minimap's) over a large floor: it draws the cells it shows, all of
// them, and not the ones beyond its rectangle, also after it moved or a tile changed.
class TileLayerViewTest : public ::testing::Test {
protected:
    // The floor's colour 0.2, 0.4, 0.6 in bytes: 0.2 * 255 is 51, and so on. It must match the
    // kind made in the constructor, or no floor tile is found.
    static constexpr Rgba8 kFloor{51, 102, 153, 255};
    static constexpr Rgba8 kWall{255, 0, 0, 255};

    TileLayerViewTest() {
        auto dev = std::make_unique<Testing::RecordingGraphics>(IntSize{800, 600});
        // The pointer is taken before ownership moves to the render service, so the tests can
        // still read the recorded calls.
        rec = dev.get();
        world.GetService<RenderService>().SetDevice(std::move(dev));
        camera = &world.CreateObject("Corner").AddComponent<Camera>(
            CameraDef{.orthographicSize = 2.f, .viewportMin = {0.75f, 0.75f}, .viewportMax = {1.f, 1.f}});
        TileLayerDef def;
        def.kinds = {{"Floor", {.color = {0.2f, 0.4f, 0.6f, 1.f}}}, {"Wall", {.color = {1.f, 0.f, 0.f, 1.f}}}};
        layer = &world.CreateObject("Floor").AddComponent<TileLayer>(def);
        layer->FillRect({-40, -40}, {40, 40}, 0);
    }

    // The drawn batch in this colour holding a window pixel.
    bool DrawnAt(Vec2 pixel, Rgba8 color) const {
        // Edges count as inside, so a pixel on the border of two tiles is found in either.
        for (const auto& c : rec->calls())
            if (c.color == color && c.min.x <= pixel.x && pixel.x <= c.max.x && c.min.y <= pixel.y && pixel.y <= c.max.y)
                return true;
        return false;
    }

    void ExpectOnlyTheViewDrawn() const {
        const IntRect r = camera->pixelRect();
        // A little more than the 37.5 px of one cell.
        const float m = 40.f;  // a cell of margin, for tiles that reach over their cell
        int tiles = 0;
        for (const auto& c : rec->calls()) {
            // Calls in other colours are not tiles and would spoil the count.
            if (c.color != kFloor && c.color != kWall) continue;
            ++tiles;
            EXPECT_TRUE(c.max.x >= r.x - m && c.min.x <= r.x + r.w + m && c.max.y >= r.y - m && c.min.y <= r.y + r.h + m)
                << "a cell drawn far outside the camera's rectangle, at " << c.min.x << "," << c.min.y;
        }
        // 200 x 150 pixels at 37.5 per cell: about 6 x 4 cells, with a cell of margin around.
        EXPECT_LE(tiles, 9 * 7);
        // A sample every 9 px is much finer than a 37.5 px cell, so a single missing tile cannot
        // fall between the samples.
        for (int y = r.y + 2; y < r.y + r.h; y += 9)
            for (int x = r.x + 2; x < r.x + r.w; x += 9)
                EXPECT_TRUE(DrawnAt({static_cast<float>(x), static_cast<float>(y)}, kFloor) ||
                            DrawnAt({static_cast<float>(x), static_cast<float>(y)}, kWall))
                    << "nothing drawn at " << x << "," << y;
    }

    World world;
    Testing::RecordingGraphics* rec = nullptr;
    Camera* camera = nullptr;
    TileLayer* layer = nullptr;
};

TEST_F(TileLayerViewTest, DrawsTheCellsInTheCamerasRectangle) {
    world.Step(0.016f);
    ExpectOnlyTheViewDrawn();

    // A position off the cell grid makes the view cut through cells at its edges, while the floor
    // still reaches far beyond it.
    camera->object().SetPosition({17.3f, -9.6f, 0.f});
    world.Step(0.016f);
    ExpectOnlyTheViewDrawn();

    const IntRect r = camera->pixelRect();
    const Vec2 middle{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // The middle of the rectangle shows the camera's own position. It must not be wall yet, or
    // finding wall there later would prove nothing.
    ASSERT_FALSE(DrawnAt(middle, kWall));
    layer->SetTile(layer->WorldToCell({17.3f, -9.6f}), "Wall");
    world.Step(0.016f);
    EXPECT_TRUE(DrawnAt(middle, kWall)) << "a changed tile shows at once";
    ExpectOnlyTheViewDrawn();
}

}  // namespace
}  // namespace Duskreach::Engine
