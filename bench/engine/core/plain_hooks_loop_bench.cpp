// Side by side with the world frame: the same 10,000 components called through the same three
// virtual hooks by a plain loop. Each is allocated on its own beside an object-sized block with
// a name, as a scene lays them out, and both are as large as the engine's, so that both walk
// memory of the same shape: what is left between the two is the world's walk itself.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <benchmark/benchmark.h>

#include "support/side_by_side.h"

#include <memory>
#include <string>
#include <vector>

// Outside an anonymous namespace, and every component reached through a pointer the compiler
// cannot trace: otherwise it sees that Ticker is the only class and inlines the hooks into the
// loop, which no scene of many component types allows.
namespace Duskreach::Bench::PlainHooks {

class Hooks {
public:
    virtual ~Hooks() = default;
    virtual void FixedTick() {}
    virtual void Tick() {}
    virtual void LateTick() {}
};

class Ticker : public Hooks {
public:
    unsigned char bookkeeping[sizeof(Duskreach::Engine::Component) - sizeof(Hooks)] = {};
    long ticks = 0;
    void FixedTick() override { ++ticks; }
    void Tick() override { ticks += 2; }
    void LateTick() override { ticks += 3; }
};

}  // namespace Duskreach::Bench::PlainHooks

namespace {

using namespace Duskreach::Bench::PlainHooks;

constexpr int kObjects = 10000;

struct ObjectSized {
    std::string name = "ticker";
    std::string tag = "Untagged";
    std::vector<Hooks*> components;
    unsigned char rest[sizeof(Duskreach::Engine::Object) - 2 * sizeof(std::string) - sizeof(std::vector<Hooks*>)] = {};
};
static_assert(sizeof(ObjectSized) == sizeof(Duskreach::Engine::Object));

void BM_PlainHooksLoopTenThousand(benchmark::State& state) {
    std::vector<std::unique_ptr<ObjectSized>> objects;
    std::vector<std::unique_ptr<Hooks>> all;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<ObjectSized>());
        Hooks* ticker = new Ticker;
        benchmark::DoNotOptimize(ticker);
        all.emplace_back(ticker);
        objects.back()->components.push_back(all.back().get());
    }
    for (auto _ : state) {
        for (auto& h : all) h->FixedTick();
        for (auto& h : all) h->Tick();
        for (auto& h : all) h->LateTick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainHooksLoopTenThousand)->Unit(benchmark::kMicrosecond);

DUSKREACH_SIDE_BY_SIDE("frame, 10k objects with one ticking component", "BM_FrameTenThousandTickingObjects",
                       "BM_PlainHooksLoopTenThousand", 1.5);

}  // namespace
