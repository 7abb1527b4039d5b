// A room of 75 enemies, each with four conditions (one of them a stacking condition whose stacks
// and timer change every frame, so every row redraws each frame), its health bar and a shield:
// the status displays' cost per frame, the redraw of each row and the painting of its icons and
// bar. Aim: at most 0.2 ms per frame, and no allocation once the rows are made.
#include "combat/combat_events.h"
#include "combat/conditions_display.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/motion_events.h"
#include "enemies/enemy.h"
#include "enemies/enemy_prefab_config.h"
#include "enemies/enemy_template.h"
#include "enemies/health_bar.h"
#include "engine/core/world.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "ui/condition_icons.h"
#include "ui/enemy_health_bars.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "support/allocation_count.h"

namespace Duskreach::UI {
namespace {

// 75 enemies fill a grid of 15 columns and 5 rows.
constexpr int kEnemies = 75;
constexpr int kFrames = 600;

// The library's timer is paused for the whole body, so its own time column says nothing about the
// displays. The real figures come from steady_clock and go out as counters, which hold the last
// iteration's values because each iteration overwrites them.
void BM_CombatStatusDisplays(benchmark::State& state) {
    double meanMs = 0.0, worstMs = 0.0, allocsPerFrame = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The world lives in this inner scope so that its teardown also happens before timing
            // resumes.
            Engine::World world;
            // The instance is touched first so that the settings exist when the toggles below are
            // raised.
            Foundation::GameSettings::Instance();
            for (auto setting : {Foundation::SettingsType::ShowConditions, Foundation::SettingsType::ShowEnemyHpBar,
                                 Foundation::SettingsType::ShowEnemyLv})
                Foundation::GameStaticEvents::InvokeSettingsToggledEvent(setting, true);
            auto table = std::make_shared<Combat::EntityStatsProgressionSO>();
            table->address = "Bench";
            Combat::ProgressionStatSO hp;
            hp.stat = Combat::Stats::HP;
            hp.levels = {1000.f};
            table->progressionStats.push_back(hp);
            auto details = std::make_shared<Enemies::EnemyDetailsSO>();
            details->enemyName = "Bench";
            details->statsProgression = table;
            auto look = std::make_shared<Enemies::EnemyPrefabConfig>();
            std::vector<Enemies::Enemy*> enemies;
            for (int i = 0; i < kEnemies; ++i) {
                Engine::Object& o = world.Instantiate(Enemies::EnemyTemplate(), nullptr, false);
                // Enemy 17 lands in column 2, row 1, at (6, 3).
                const Engine::Vec3 at{static_cast<float>(i % 15) * 3.f, static_cast<float>(i / 15) * 3.f, 0.f};
                o.SetPosition(at);
                Enemies::Enemy& enemy = *o.GetComponent<Enemies::Enemy>();
                enemy.SetUpEnemyPrefab(look);
                enemy.InitialiseEnemy(details, i, at, {});
                enemies.push_back(&enemy);
            }
            // Starts run before the hubs are used, so the displays are ready for the first events.
            world.RunPendingStarts();
            for (Enemies::Enemy* e : enemies) {
                Combat::CombatEvents& hub = *e->combatEvents;
                e->healthBar->SetEnableHealthBar(true);
                hub.InvokeShieldRaisedEvent(40);
                hub.InvokeConditionAppliedEvent(Combat::ConditionType::Burn, 3.f, 0.f, {}, nullptr);
                hub.InvokeStatChangeDisplayedEvent(Combat::Stats::DEF, -3.f);
                // The motion hub may be absent; such an enemy goes without its move speed
                // condition.
                if (Combat::MotionEvents* motion = e->motionEvents.get()) motion->InvokeMoveSpeedUpdatedEvent(1.f);
                hub.InvokeStackableConditionAppliedEvent(Combat::ConditionType::Bleed, 1, 0.f);
            }
            Engine::Object& hud = world.CreateObject("Hud");
            hud.AddComponent<EnemyHealthBars>();
            hud.AddComponent<ConditionIcons>();
            world.Step(1.f / 60.f);  // the looks are made
            double total = 0.0, worst = 0.0;
            // Counting begins after the step above, so the first making of rows and icons is left
            // out.
            const long before = Bench::AllocationCount();
            for (int f = 0; f < kFrames; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                for (Enemies::Enemy* e : enemies) {
                    Combat::CombatEvents& hub = *e->combatEvents;
                    // Stacks cycle through 2 to 6 and the timer through 0 to 59/60, so two frames
                    // in a row never match: frame 7 sends 4 stacks and 7/60.
                    hub.InvokeStackableConditionAppliedEvent(Combat::ConditionType::Bleed, 2 + f % 5, static_cast<float>(f % 60) / 60.f);
                    // The shield runs from 40 down to 1 and starts over, never reaching 0, so it
                    // stays on show.
                    hub.InvokeShieldDamagedEvent(40 - f % 40, 1);
                    // The world is not stepped in this loop, so painting is called directly and
                    // the time covers only the events and the icons.
                    ConditionIcons::Paint(*e->conditionsDisplay);
                }
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                total += ms;
                worst = std::max(worst, ms);
            }
            // Dividing as a double keeps fractions: 300 allocations over 600 frames give 0.5.
            allocsPerFrame = static_cast<double>(Bench::AllocationCount() - before) / kFrames;
            meanMs = total / kFrames;
            worstMs = worst;
        }
        state.ResumeTiming();
    }
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["allocs_per_frame"] = allocsPerFrame;
    std::printf("75 enemies' status rows, every row changing each frame: %.4f ms per frame (aim <= 0.2 ms), %.1f allocations\n",
                meanMs, allocsPerFrame);
}
// The iteration count is fixed because the library otherwise repeats until enough timed work has
// built up, and here nearly all of it is paused.
BENCHMARK(BM_CombatStatusDisplays)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace Duskreach::UI
