// Takes at the cap of a busy pool, as the floating texts see in a heavy fight: every take finds
// the one free object behind those in use. Once warm a take must create and destroy nothing.
#include "foundation/pools/pool_manager.h"

#include "support/allocation_count.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "foundation/pools/prefabs.h"

#include <benchmark/benchmark.h>

namespace Duskreach::Foundation {
namespace {

struct BenchText : Engine::Component {};

void BM_TakeAtTheCap(benchmark::State& state) {
    const int cap = static_cast<int>(state.range(0));
    Engine::ComponentTypes::Register<BenchText>("BenchText");
    Prefabs::Register("BenchText", [](Engine::Object& root, const Engine::Asset&) { root.AddComponent<BenchText>(); });
    Engine::Asset asset;
    asset.type = "BenchText";
    asset.address = "BenchText";
    Engine::Assets::Register(asset);

    Engine::World world;
    PoolManager::InitializeOnLoad();
    PoolManager& pools = world.CreateObject("Pools").AddComponent<PoolManager>();
    PoolManager::Pool row;
    row.poolAddress = "BenchText";
    row.poolSize = cap;
    row.componentType = "BenchText";
    row.preloadPrefab = true;
    pools.poolArray.push_back(row);
    world.StepFrames(2, 0.02f);  // pools built, template loaded
    // A full pool refuses, so the last one taken is handed back before each take.
    Engine::Component* last = nullptr;
    for (int i = 0; i < cap; ++i) {
        last = pools.GetFromPool("BenchText", {});
        last->object().SetActive(true);
    }
    world.Step(0.02f);  // every object started once

    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            last->object().SetActive(false);
            last = pools.GetFromPool("BenchText", {1.f, 2.f, 0.f});
            last->object().SetActive(true);
        }
    }
    state.counters["allocs/take"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before) / 100000.0, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 100000);
    PoolManager::InitializeOnLoad();
}
BENCHMARK(BM_TakeAtTheCap)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Duskreach::Foundation
