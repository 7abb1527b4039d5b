#include "engine/render/detail/tile_chunks.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/detail/sdl_graphics.h"
#include "engine/render/render_service.h"
#include "engine/render/tile_layer.h"
#include "support/frame_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Duskreach::Engine {
namespace {

constexpr IntSize kScreen{320, 180};  // 18 pixels a cell at orthographic size 5

// A room of tiles on real SDL pixels: a floor with a wall pattern in another colour and an
// outline, seen by a camera placed on whole pixels so that a cached frame can match a directly
// drawn one exactly.
struct Room {
    Room() {
        auto dev = SdlGraphics::CreateOffscreen(kScreen);
        device = dev.get();
        world.GetService<RenderService>().SetDevice(std::move(dev));
        camera = &world.CreateObject("Camera").AddComponent<Camera>(CameraDef{.orthographicSize = 5.f});
        TileLayerDef def;
        def.kinds = {{"Floor", Sprite{.color = {0.2f, 0.3f, 0.8f, 1.f}}},
                     {"Wall", Sprite{.color = {0.9f, 0.6f, 0.1f, 1.f}, .outlineColor = {0.1f, 0.1f, 0.1f, 1.f}, .outlineWidth = 0.1f}}};
        Object& o = world.CreateObject("Tiles");
        o.SetPosition({-12.f, -8.f, 0.f});
        layer = &o.AddComponent<TileLayer>(def);
        layer->FillRect({0, 0}, {30, 20}, 0);
        for (int x = 0; x <= 30; x += 3)
            for (int y = 1; y <= 20; y += 4) layer->SetTile({x, y}, 1);
    }
    Bitmap Frame() { return Testing::CaptureFrame(world); }
    World world;
    SdlGraphics* device = nullptr;
    Camera* camera = nullptr;
    TileLayer* layer = nullptr;
};

// The frames after any change are drawn directly until the look holds; later ones come from
// the chunks.
Bitmap CachedFrame(Room& room) {
    for (int i = 0; i <= Detail::TileChunks::kSteadyFrames; ++i) room.Frame();
    return room.Frame();
}

// A room in the same state drawn once, so without chunks.
Bitmap DirectFrame(const std::function<void(Room&)>& change) {
    Room fresh;
    change(fresh);
    return fresh.Frame();
}

TEST(TileChunks, CachedFramesShowWhatDirectDrawingShows) {
    struct Case {
        const char* what;
        std::function<void(Room&)> change;
    } cases[] = {
        {"the first view", [](Room&) {}},
        {"a pan by whole pixels",
         [](Room& r) {
             r.camera->object().SetPosition({2.f, -2.f, 0.f});
         }},
        {"a tile written",
         [](Room& r) {
             r.layer->SetTile({13, 9}, 1);
         }},
        {"a tile cleared",
         [](Room& r) {
             r.layer->SetTile({12, 9}, TileLayer::kEmpty);
         }},
        {"a zoom (still whole pixels for the pan)", [](Room& r) { r.camera->SetOrthographicSize(4.f); }},
        {"the layer's colour",
         [](Room& r) {
             r.layer->SetColor({0.5f, 1.f, 1.f, 1.f});
         }},
        {"the room's corner in view, chunks partly clear",
         [](Room& r) {
             r.camera->object().SetPosition({-12.f, -8.f, 0.f});
         }},
    };
    Room room;
    ASSERT_TRUE(room.device);
    for (const Case& c : cases) {
        c.change(room);
        const Bitmap cached = CachedFrame(room);
        const Bitmap direct = DirectFrame([&](Room& r) {
            for (const Case& earlier : cases) {
                earlier.change(r);
                if (&earlier == &c) break;
            }
        });
        ASSERT_EQ(cached.width, direct.width);
        int differ = 0;
        for (int y = 0; y < cached.height; ++y)
            for (int x = 0; x < cached.width; ++x) differ += !(cached.At(x, y) == direct.At(x, y));
        EXPECT_EQ(differ, 0) << c.what;
    }
    EXPECT_GT(room.device->targetCount(), 0) << "the frames came from chunks";
}

TEST(TileChunks, SeeThroughTilesAreDrawnDirectly) {
    Room room;
    ASSERT_TRUE(room.device);
    room.layer->SetColor({1.f, 1.f, 1.f, 0.5f});
    const Bitmap cached = CachedFrame(room);
    EXPECT_EQ(room.device->targetCount(), 0);
    const Bitmap direct = DirectFrame([](Room& r) { r.layer->SetColor({1.f, 1.f, 1.f, 0.5f}); });
    EXPECT_EQ(cached.At(100, 100), direct.At(100, 100));
}

// Chunks a layer stops drawing are dropped by the device; the layer builds them again when it
// shows once more, and a layer that is gone leaves nothing behind.
TEST(TileChunks, UnusedChunksAreDroppedAndRebuilt) {
    Room room;
    ASSERT_TRUE(room.device);
    const Bitmap before = CachedFrame(room);
    ASSERT_GT(room.device->targetCount(), 0);
    room.layer->SetEnabled(false);
    for (int i = 0; i < 130; ++i) room.Frame();
    EXPECT_EQ(room.device->targetCount(), 0);
    room.layer->SetEnabled(true);
    const Bitmap again = room.Frame();
    EXPECT_GT(room.device->targetCount(), 0);
    EXPECT_EQ(again.At(150, 90), before.At(150, 90));
    EXPECT_EQ(again.At(10, 10), before.At(10, 10));

    room.world.Destroy(room.layer->object());
    for (int i = 0; i < 130; ++i) room.Frame();
    EXPECT_EQ(room.device->targetCount(), 0);
}

}  // namespace
}  // namespace Duskreach::Engine
