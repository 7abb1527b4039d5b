// A fighting room of 75 live enemies (the summon cap) with their brains, path followers and grid
// searches chasing a player who walks a circle, 600 frames at 60 fps after a warm-up. Reports the
// mean and worst frame time and the allocations per frame of the measured frames, once for a
// chase alone and once with the enemies striking when they reach the player.
#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "abilities/effects/add_combat_event.h"
#include "abilities/move.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/movement_details_so.h"
#include "enemies/enemy.h"
#include "enemies/enemy_phase.h"
#include "enemies/enemy_prefab_config.h"
#include "enemies/enemy_template.h"
#include "enemies/path_finding/room_path_grid.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "support/allocation_count.h"

namespace Duskreach::Enemies {
namespace {

constexpr int kEnemies = 75;
constexpr int kWarmUp = 120;
constexpr int kFrames = 600;
constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 48, kHeight = 32;

// Lends out the address of its own grid, so it must stay alive for as long as it is registered as
// the current source.
class FixedGrid : public PathFinding::RoomPathGridSource {
public:
    PathFinding::RoomPathGrid grid;
    const PathFinding::RoomPathGrid* CurrentRoomPathGrid() override { return &grid; }
};

// Each stat gets a single level: the given hit points, and an attack of 1 for player and enemies
// alike.
Combat::EntityStatsProgressionSO Table(float hp) {
    Combat::EntityStatsProgressionSO table;
    table.address = "Bench";
    Combat::ProgressionStatSO row;
    row.stat = Combat::Stats::HP;
    row.levels = {hp};
    table.progressionStats.push_back(row);
    Combat::ProgressionStatSO atk;
    atk.stat = Combat::Stats::ATK;
    atk.levels = {1.f};
    table.progressionStats.push_back(atk);
    return table;
}

std::shared_ptr<Abilities::Ability> Strike() {
    auto ability = std::make_shared<Abilities::Ability>();
    ability->abilityName = "Strike";
    ability->invokeActionPerformed = true;
    ability->cooldownTime = 2.f;
    ability->targetingStrategy = Abilities::AbilityFactory::CreateTargetingStrategy("PlayerTargeting");
    auto effect = std::make_shared<Abilities::AbilityEffects::AddCombatEvent>();
    effect->combatEvent = Combat::CombatEventEnum::OnEnemyAction;
    effect->enemyAction = 1;
    ability->abilityEffects.push_back(effect);
    return ability;
}

// The three figures are overwritten on every pass, so the counters describe the last pass and not
// an average of them all.
void BM_EnemyRoomChase(benchmark::State& state) {
    double meanMs = 0.0, worstMs = 0.0, allocsPerFrame = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Seeded again on every pass, so each one starts from the same random state.
        Engine::Random::InitState(75);
        FixedGrid source;
        source.grid.Resize({0, 0}, {kWidth - 1, kHeight - 1});
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) source.grid.SetPenalty(x, y, 0);
        // The runs leave their wide openings at opposite ends: the first has rows 1 to 3 free
        // below and 20 to 30 above, the second 1 to 11 below and 28 to 30 above. A straight line
        // between the two sides is therefore often blocked.
        for (int y = 4; y < 20; ++y) source.grid.SetPenalty(16, y, 0);  // two wall runs to go round
        for (int y = 12; y < 28; ++y) source.grid.SetPenalty(32, y, 0);
        PathFinding::RoomPathGridSource::SetCurrent(&source);
        {
            Engine::World world;
            auto playerTable = Table(1e9f);
            auto enemyTable = std::make_shared<Combat::EntityStatsProgressionSO>(Table(100.f));
            Engine::Object* player = nullptr;
            Engine::ObjectTemplate recipe;
            recipe.name = "Player";
            recipe.build = [&](Engine::Object& o) {
                player = &o;
                o.SetTag("Player");
                o.AddComponent<Combat::CombatEvents>();
                o.AddComponent<Combat::EntityStats>(&playerTable);
                o.AddComponent<Combat::Health>();
                o.AddComponent<Combat::ConditionDamageHandler>();
            };
            world.Instantiate(recipe);
            world.RunPendingStarts();
            // Set once the player's starts have run. The value equals the 1e9 of the player's
            // table, which a float holds exactly.
            player->GetComponent<Combat::Health>()->SetHealth(1000000000);
            auto details = std::make_shared<EnemyDetailsSO>();
            details->enemyName = "Bench";
            details->statsProgression = enemyTable;
            details->canFlee = details->canRecover = false;
            // The room's diagonal is about 57.7 (48 by 32), so 60 covers the player from any
            // corner, and the chase range lies further out still.
            details->aggroRange = 60.f;
            details->chaseRange = 80.f;
            // Arg 0: chase only (no one ever reaches striking range); arg 1: they strike too.
            details->combatRange = state.range(0) ? 1.2f : 0.f;
            auto movement = std::make_shared<Combat::MovementDetailsSO>();
            movement->minMoveSpeed = 2.5f;
            movement->maxMoveSpeed = 3.5f;
            details->movementDetails = movement;
            // The look, the phase and its one move are made once and handed to all the enemies, as
            // are the details.
            auto look = std::make_shared<EnemyPrefabConfig>();
            auto phase = std::make_shared<EnemyPhase>();
            auto move = std::make_shared<Abilities::Move>();
            move->ability = Strike();
            phase->moveSet.push_back(move);
            for (int i = 0; i < kEnemies; ++i) {
                Engine::Object& o = world.Instantiate(EnemyTemplate(), nullptr, false);
                // Fifteen columns by five rows, from (2.5, 2.5) to (44.5, 24.5). Enemy 37 is in
                // column 7 of row 2 and stands at (23.5, 13.5).
                const Engine::Vec3 at{2.5f + static_cast<float>(i % 15) * 3.f, 2.5f + static_cast<float>(i / 15) * 5.5f, 0.f};
                o.SetPosition(at);
                Enemy& enemy = *o.GetComponent<Enemy>();
                enemy.SetUpEnemyPrefab(look);
                enemy.InitialiseEnemy(details, i, at, {phase});
            }
            // Runs only after every enemy has its position, look and details, so that the starts
            // find them set up.
            world.RunPendingStarts();
            // The place follows from the frame number alone: 0.4 radians a second round an ellipse
            // with half-axes 14 and 10. That is 4 to 5.6 units a second, faster than the enemies'
            // 3.5, so the chase goes on. All 720 frames cover 4.8 radians, about three quarters of
            // a round.
            auto walk = [&](int frame) {
                const float a = static_cast<float>(frame) * kFrame * 0.4f;
                player->SetPosition({24.f + 14.f * std::cos(a), 16.f + 10.f * std::sin(a), 0.f});
            };
            // Two seconds of play outside the timing, so that first-time work does not weigh on
            // the measured frames.
            for (int f = 0; f < kWarmUp; ++f) {
                walk(f);
                world.Step(kFrame);
            }
            state.ResumeTiming();
            double total = 0.0, worst = 0.0;
            const long allocsBefore = Bench::AllocationCount();
            for (int f = 0; f < kFrames; ++f) {
                // Carries on from the last warm-up frame, so the player does not jump. The move is
                // outside the frame's own clock but inside the allocation count and the
                // benchmark's total time.
                walk(kWarmUp + f);
                const auto t0 = std::chrono::steady_clock::now();
                world.Step(kFrame);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                total += ms;
                worst = std::max(worst, ms);
            }
            const long allocs = Bench::AllocationCount() - allocsBefore;
            state.PauseTiming();
            meanMs = total / kFrames;
            worstMs = worst;
            allocsPerFrame = static_cast<double>(allocs) / kFrames;
            // Counted after the measured frames, to show how many enemies the load still had at
            // the end.
            int alive = 0;
            for (Enemy* e : Enemy::AliveEnemies()) alive += e != nullptr;
            state.counters["alive"] = alive;
        }
        // The world is gone by now and the source is about to go, so the global pointer is cleared
        // before it can dangle.
        PathFinding::RoomPathGridSource::SetCurrent(nullptr);
        // The next pass begins by pausing the timer, and the library expects it to be running
        // then.
        state.ResumeTiming();
    }
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["allocs_per_frame"] = allocsPerFrame;
}
// The pass count is fixed because each pass builds and warms up a whole room that the timer does
// not see.
BENCHMARK(BM_EnemyRoomChase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace Duskreach::Enemies
