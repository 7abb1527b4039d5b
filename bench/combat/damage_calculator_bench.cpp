// Hits resolved by the formula and applied to health, as a busy fight does: a player's physical
// hit with spread and crits against an enemy whose hub has a few damage listeners. Every
// designer record is cloned per hit; the clone is a plain copy, so a hit should not allocate.
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"

namespace Duskreach::Combat {
namespace {

// Measures one hit from the formula through to health. A caster and a target are built from
// single-level stat tables, and the listeners are hooked to the target's hub, so the cost of
// notifying them is part of each hit. An iteration refills the health, then repeats clone,
// calculate and apply. Pending starts have to run before the loop, and the allocation count covers
// just the hits, not the refill.
EntityStatsProgressionSO Table(std::initializer_list<std::pair<Stats, float>> values) {
    EntityStatsProgressionSO t;
    for (auto [stat, v] : values) t.progressionStats.push_back({stat, {v}});
    return t;
}

struct Listener {
    long total = 0;
    void OnTakeDamage(float, int hp, const DamageResult& r) { total += hp + r.damageAmount; }
    void OnHpChanged(float, int hp) { total += hp; }
};

void BM_ResolveAndApplyHits(benchmark::State& state) {
    Engine::World world;
    const EntityStatsProgressionSO casterTable =
        Table({{Stats::ATK, 120}, {Stats::CRIT, 25}, {Stats::CRIT_DMG, 50}, {Stats::DMG_BONUS, 10}, {Stats::PHYS_DMG_BONUS, 5}});
    const EntityStatsProgressionSO targetTable = Table({{Stats::HP, 1000000}, {Stats::DEF, 60}, {Stats::DMG_REDUCTION, 3}});
    Engine::Object& casterObject = world.CreateObject("Player");
    casterObject.SetTag("Player");
    casterObject.AddComponent<CombatEvents>();
    EntityStats& caster = casterObject.AddComponent<EntityStats>(&casterTable);
    Engine::Object& targetObject = world.CreateObject("Enemy");
    CombatEvents& hub = targetObject.AddComponent<CombatEvents>();
    EntityStats& target = targetObject.AddComponent<EntityStats>(&targetTable);
    Health& health = targetObject.AddComponent<Health>();
    world.RunPendingStarts();
    Listener listeners[4];
    // Declared after the world and the listeners, so it is destroyed before either of them.
    Engine::Connections listening;
    for (Listener& l : listeners) {
        listening += hub.OnTakeDamage.Subscribe(&l, &Listener::OnTakeDamage);
        listening += hub.OnHpChanged.Subscribe(&l, &Listener::OnHpChanged);
    }
    DamageParameters designer;
    designer.baseDamage = 20.f;
    designer.multiplier = 1.5f;
    designer.damageVariance = 0.1f;
    const int hits = static_cast<int>(state.range(0));

    long allocations = 0;
    for (auto _ : state) {
        // Over 100,000 hits this allows 10,000 health per hit, enough to keep the target alive
        // through the batch.
        health.SetHealth(1000000000);
        const long before = Bench::AllocationCount();
        for (int i = 0; i < hits; ++i) {
            DamageParameters copy = designer.Clone();
            // The bonus cycles through 0 to 7, with i = 8 giving 0 again, so the input varies
            // between hits. It goes on the copy, which leaves designer unchanged for the next
            // clone.
            copy.instanceDamageBonus = static_cast<float>(i & 7);
            health.TakeDamage(DamageCalculator::CalculateDamage(copy, &caster, &target));
        }
        allocations += Bench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * hits);
    // Divided by the hits here and by the iterations through kAvgIterations.
    state.counters["allocs/hit"] = benchmark::Counter(static_cast<double>(allocations) / hits, benchmark::Counter::kAvgIterations);
    // The rate is hits times iterations per second. Inverting it gives seconds per hit, which the
    // console prints with an SI prefix such as n.
    state.counters["ns/hit"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(BM_ResolveAndApplyHits)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Duskreach::Combat
