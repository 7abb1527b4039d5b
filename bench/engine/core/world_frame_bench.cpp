// One world frame (one fixed step, the ticks, the late ticks) over 10,000 objects, each with a
// component that uses the three tick hooks; and over 10,000 objects whose components use none.
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

namespace Duskreach::Engine {
namespace {

constexpr int kObjects = 10000;
constexpr float kFrame = Clock::kFixedDeltaTime;  // one fixed step a frame

class Ticker : public Component {
public:
    long ticks = 0;

protected:
    void FixedTick() override { ++ticks; }
    void Tick() override { ticks += 2; }
    void LateTick() override { ticks += 3; }
};

class Idle : public Component {
public:
    int starts = 0;

protected:
    void OnStart() override { ++starts; }
};

void BM_FrameTenThousandTickingObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < kObjects; ++i) world.CreateObject("ticker").AddComponent<Ticker>();
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(world.objectCount());
}
BENCHMARK(BM_FrameTenThousandTickingObjects)->Unit(benchmark::kMicrosecond);

// What objects cost a frame when none of their components ticks (set against the empty world).
void BM_FrameTenThousandIdleObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < kObjects; ++i) world.CreateObject("idle").AddComponent<Idle>();
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(BM_FrameTenThousandIdleObjects)->Unit(benchmark::kMicrosecond);

// The frame of a world with nothing in it, for the idle objects' share.
void BM_FrameEmptyWorld(benchmark::State& state) {
    World world;
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(BM_FrameEmptyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::Engine
