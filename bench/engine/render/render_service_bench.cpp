// One frame of 2,000 sprites and 200 world texts drawn by SDL's software renderer offscreen.
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/detail/sdl_graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Duskreach::Engine {
namespace {

// Times RenderService::Render alone on a fixed scene, once with an offscreen SDL device and once
// with no device set. Both benchmarks fill a world through BuildScene and step it one frame before
// the loop, so first-frame work stays out of the figure. Nothing steps the world afterwards, so
// every timed call draws the same scene.
void BuildScene(World& world, int sprites, int texts) {
    Object& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>(CameraDef{.orthographicSize = 9.f});
    // The fixed seed gives both benchmarks the same scene, so their times can be compared.
    RandomGenerator rng(7);
    const Shape shapes[] = {Shape::Box, Shape::Circle, Shape::Capsule, Shape::Triangle, Shape::Diamond, Shape::Ring};
    for (int i = 0; i < sprites; ++i) {
        Object& o = world.CreateObject("sprite");
        o.SetPosition({rng.Range(-15.f, 15.f), rng.Range(-8.5f, 8.5f), 0.f});
        SpriteRendererDef def;
        // The 6 must match the length of shapes, or the index leaves some out or runs past the
        // end.
        def.sprite.shape = shapes[i % 6];
        def.sprite.size = {rng.Range(0.3f, 1.2f), rng.Range(0.3f, 1.2f)};
        def.sprite.color = {rng.Value(), rng.Value(), rng.Value(), 1.f};
        def.sprite.outlineWidth = (i % 3 == 0) ? 0.04f : 0.f;
        def.sortingOrder = rng.Range(0, 50);
        o.AddComponent<SpriteRenderer>(def);
    }
    for (int i = 0; i < texts; ++i) {
        Object& o = world.CreateObject("text");
        o.SetPosition({rng.Range(-15.f, 15.f), rng.Range(-8.5f, 8.5f), 0.f});
        // The strings run from 100 to 7463 without a repeat, and the orders from 16384 up lie far
        // above the sprites' 0 to 50.
        o.AddComponent<WorldText>(WorldTextDef{.text = std::to_string(100 + i * 37), .fontSize = 0.6f, .sortingOrder = 16384 + i});
    }
}

void BM_RenderFrameSoftware(benchmark::State& state) {
    World world;
    auto device = SdlGraphics::CreateOffscreen({1280, 720});
    if (!device) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // The device is handed over before the first step, because that frame makes the text images.
    world.GetService<RenderService>().SetDevice(std::move(device));
    BuildScene(world, 2000, 200);
    world.Step(0.016f);  // text images are made on the first frame
    RenderService& render = world.GetService<RenderService>();
    for (auto _ : state) render.Render();
    // Taken from the last frame only, which stands for all of them since the scene does not
    // change.
    state.counters["triangles"] = render.lastFrameStats().triangles;
    state.counters["batches"] = render.lastFrameStats().batches;
}
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_RenderFrameHeadless(benchmark::State& state) {
    World world;
    BuildScene(world, 2000, 200);
    world.Step(0.016f);
    RenderService& render = world.GetService<RenderService>();
    for (auto _ : state) render.Render();
}
BENCHMARK(BM_RenderFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::Engine
