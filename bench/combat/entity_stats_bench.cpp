// A stat recompute of a geared player: seven gear pieces of four modifiers each, as providers
// on the entity's object, folded into all 35 stats. It runs on every buff, debuff, expiry and
// gear change.
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/modifier_provider.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"

#include <array>
#include <vector>

namespace Duskreach::Combat {
namespace {

// One gear piece: four modifiers on four stats, half flat, half percentage.
class GearPiece : public Engine::Component, public IModifierProvider {
public:
    explicit GearPiece(int seed) {
        for (int k = 0; k < 4; ++k) stats_[static_cast<std::size_t>(k)] = static_cast<Stats>((seed * 5 + k * 3) % kStatCount);
        value_ = static_cast<float>(seed + 1);
    }
    std::span<const float> GetAdditiveModifiers(Stats stat) const override {
        return (stat == stats_[0] || stat == stats_[1]) ? std::span<const float>(&value_, 1) : std::span<const float>{};
    }
    std::span<const float> GetPercentageModifiers(Stats stat) const override {
        return (stat == stats_[2] || stat == stats_[3]) ? std::span<const float>(&value_, 1) : std::span<const float>{};
    }

private:
    std::array<Stats, 4> stats_{};
    float value_ = 0.f;
};

void BM_StatRecomputeWithSevenGearPieces(benchmark::State& state) {
    Engine::World world;
    EntityStatsProgressionSO table;
    for (int s = 0; s < kStatCount; ++s) table.progressionStats.push_back({static_cast<Stats>(s), {10.f, 20.f, 30.f}});
    Engine::Object& player = world.CreateObject("Player");
    player.AddComponent<CombatEvents>();
    for (int i = 0; i < 7; ++i) player.AddComponent<GearPiece>(i);
    EntityStats& stats = player.AddComponent<EntityStats>(&table);
    world.RunPendingStarts();
    stats.UpdateStats();

    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        stats.UpdateStats();
        benchmark::DoNotOptimize(stats.StatValue(Stats::ATK));
    }
    state.counters["allocs/recompute"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatRecomputeWithSevenGearPieces);

}  // namespace
}  // namespace Duskreach::Combat
