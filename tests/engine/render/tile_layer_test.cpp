#include "engine/render/tile_layer.h"

#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Duskreach::Engine {
namespace {

class TileLayerTest : public ::testing::Test {
protected:
    TileLayerTest() {
        Object& o = world.CreateObject("Walls");
        o.SetPosition({10.f, 5.f, 0.f});
        TileLayerDef def;
        def.cellSize = {0.5f, 0.5f};
        def.kinds = {{"Floor", {}}, {"Wall", {}}};
        layer = &o.AddComponent<TileLayer>(def);
    }
    World world;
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
    EXPECT_EQ(layer->GetTileName({1000, 1000}), "");
    auto b = layer->bounds();
    ASSERT_TRUE(b);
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
    EXPECT_EQ(layer->CellToWorld({2, -1}), (Vec2{11.f, 4.5f}));
    EXPECT_EQ(layer->GetCellCenterWorld({0, 0}), (Vec2{10.25f, 5.25f}));
    EXPECT_EQ(layer->WorldToCell({10.1f, 5.4f}), (Vec2i{0, 0}));
    EXPECT_EQ(layer->WorldToCell({9.9f, 4.9f}), (Vec2i{-1, -1})) << "cells floor, not truncate";
}

}  // namespace
}  // namespace Duskreach::Engine
