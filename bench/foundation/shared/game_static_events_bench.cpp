// The per-hit report OnEnemyDamaged with the ~30 listeners of a busy run: a raise must not
// allocate, so the allocation counter should stay at zero per iteration.
#include "foundation/shared/game_static_events.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"

#include <vector>

namespace Duskreach::Foundation {
namespace {

struct Listener {
    int hits = 0;
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType,
                        Player::PassiveCategory, Player::SkillAction) {
        ++hits;
    }
};

void BM_RaiseEnemyDamaged(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    std::vector<Listener> all(static_cast<std::size_t>(listeners));
    Engine::Connections listening;
    for (Listener& l : all) listening += GameStaticEvents::OnEnemyDamaged.Subscribe(&l, &Listener::OnEnemyDamaged);
    // Any object will do as the result: the hub only passes the reference through.
    alignas(16) static unsigned char result[256] = {};
    const auto& damage = *reinterpret_cast<const Combat::DamageResult*>(result);

    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        // The hub's list is read again each time (no hoisting the empty test out of the loop).
        benchmark::DoNotOptimize(&damage);
        GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, damage, Combat::ReactionType{}, Player::PassiveCategory::None,
                                                  Player::SkillAction::NormalAttack);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    GameStaticEvents::OnEnemyDamaged.Clear();
    benchmark::DoNotOptimize(all.data());
}
BENCHMARK(BM_RaiseEnemyDamaged)->Arg(0)->Arg(30);

}  // namespace
}  // namespace Duskreach::Foundation
