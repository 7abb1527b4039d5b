// Pointer questions over the run's interface as the run scene builds it: the HUD's canvas, the
// touch controls (skill, dodge and potion buttons), the skill upgrade window and the skill
// details panel, at 1280x720. A raycast at each point of a 16x9 grid over the screen, alone and
// inside one batch, and the scan of the buttons a person could click (what the scripted player
// and the button report ask every frame). Aims, from a frame of 55 us (300x real time): one
// raycast within 5 us, one inside a batch within 0.5 us, the button scan within 10 us; no
// allocation once warm but the button scan's own list.
#include "engine/canvas/event_system.h"
#include "engine/canvas/shown_buttons.h"
#include "engine/core/world.h"
#include "ui/player_touch_controls_layout.h"
#include "ui/run_hud_layout.h"
#include "ui/skill_details_layout.h"
#include "ui/skill_upgrade_layout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "support/allocation_count.h"

namespace Duskreach::UI {
namespace {

struct RunInterface {
    Engine::World world;
    Engine::EventSystem* events = nullptr;
    std::vector<Engine::Vec2> points;

    RunInterface() {
        BuildRunHud(world);
        BuildPlayerTouchControls(world);
        BuildSkillUpgradeWindow(world);
        BuildSkillDetailsPanel(world);
        world.Step(1.f / 60.f);
        events = &world.GetService<Engine::EventSystem>();
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 9; ++y) points.push_back({40.f + 80.f * static_cast<float>(x), 40.f + 80.f * static_cast<float>(y)});
    }
};

void Report(benchmark::State& state, const char* what, double aimUs, const char* allocationAim, long allocations, std::size_t hits) {
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["found_per_call"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    char label[160];
    std::snprintf(label, sizeof label, "%s; aim at most %.1f us per call, %s", what, aimUs, allocationAim);
    state.SetLabel(label);
}

// A raycast at each grid point in turn, alone or inside one batch.
void RaycastGrid(benchmark::State& state, bool batched) {
    RunInterface ui;
    std::vector<Engine::RaycastResult> hits;
    std::size_t at = 0, found = 0;
    std::optional<Engine::RaycastBatch> batch;
    if (batched) batch.emplace(*ui.events);
    ui.events->RaycastAll(ui.points[0], hits);
    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        ui.events->RaycastAll(ui.points[at], hits);
        found += hits.size();
        at = (at + 1) % ui.points.size();
        benchmark::DoNotOptimize(hits.data());
    }
    Report(state, batched ? "one raycast inside a batch" : "one raycast over the run's interface", batched ? 0.5 : 5.0,
           "no allocation once warm", Bench::AllocationCount() - before, found);
}

void BM_RaycastRunInterface(benchmark::State& state) { RaycastGrid(state, false); }
BENCHMARK(BM_RaycastRunInterface)->Unit(benchmark::kMicrosecond);

void BM_RaycastRunInterfaceInABatch(benchmark::State& state) { RaycastGrid(state, true); }
BENCHMARK(BM_RaycastRunInterfaceInABatch)->Unit(benchmark::kMicrosecond);

void BM_ShownButtonsRunInterface(benchmark::State& state) {
    RunInterface ui;
    std::size_t shown = Engine::ShownButtons(ui.world).size();
    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        std::vector<Engine::ShownButton> buttons = Engine::ShownButtons(ui.world);
        shown += buttons.size();
        benchmark::DoNotOptimize(buttons.data());
    }
    Report(state, "the buttons shown on the run's interface", 10.0, "allocations only for the list it returns", Bench::AllocationCount() - before, shown);
}
BENCHMARK(BM_ShownButtonsRunInterface)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::UI
