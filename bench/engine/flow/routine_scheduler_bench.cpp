#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

namespace Duskreach::Engine {
namespace {

constexpr int kRoutines = 10000;
constexpr float kFrame = 1.f / 60.f;

Routine Periodic(float period, int& wakes) {
    for (;;) {
        co_await WaitSeconds(period);
        ++wakes;
    }
}

Routine EveryFrame(int& wakes) {
    for (;;) {
        co_await NextFrame();
        ++wakes;
    }
}

// One frame with 10,000 routines waiting on time (0.5 to 1.5 s): about 170 wake per frame.
void BM_TickTenThousandTimedRoutines(benchmark::State& state) {
    World world;
    RoutineScheduler& scheduler = world.GetService<RoutineScheduler>();
    int wakes = 0;
    for (int i = 0; i < kRoutines; ++i) scheduler.Start(Periodic(0.5f + static_cast<float>(i % 1000) / 1000.f, wakes));
    world.StepFrames(120, kFrame);  // into the steady state
    wakes = 0;
    for (auto _ : state) world.Step(kFrame);
    state.counters["wakes/frame"] = benchmark::Counter(wakes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickTenThousandTimedRoutines)->Unit(benchmark::kMicrosecond);

// The worst case: every one of them resumes every frame.
void BM_TickTenThousandRoutinesWakingEveryFrame(benchmark::State& state) {
    World world;
    RoutineScheduler& scheduler = world.GetService<RoutineScheduler>();
    int wakes = 0;
    for (int i = 0; i < kRoutines; ++i) scheduler.Start(EveryFrame(wakes));
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(wakes);
}
BENCHMARK(BM_TickTenThousandRoutinesWakingEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::Engine
