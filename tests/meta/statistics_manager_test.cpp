#include "meta/statistics_manager.h"

#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;

// The run's results come from these counts: the end of the run grants the points as gear and
// glyph experience, and the Rozuvov picked up.
TEST(StatisticsManagerTest, CountsDefeatsPointsAndRozuvovAndCarriesThemThroughAContinuedRun) {
    RunStatisticData saved;
    {
        Engine::World world;
        auto& statistics = world.CreateObject("StatisticsManager").AddComponent<StatisticsManager>();
        world.Step(0.02f);
        GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, nullptr, 30);
        GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, nullptr, 45);
        GameStaticEvents::InvokeRozuvovPickedEvent(12);
        EXPECT_EQ(statistics.EnemiesDefeated(), 2);
        EXPECT_EQ(statistics.enemyPoints, 75);
        EXPECT_EQ(statistics.runRozuvovGained, 12);

        saved = statistics.SaveRunStatisticsData();
        EXPECT_EQ(saved.enemyPoints, 75);
        EXPECT_EQ(saved.enemiesDefeatedByBiome.Get("Castle", 0), 2) << "without a biome manager the floor counts as the first biome";
    }

    Engine::World continued;
    auto& restored = continued.CreateObject("StatisticsManager").AddComponent<StatisticsManager>();
    continued.Step(0.02f);
    restored.LoadStatistics(saved);
    GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, nullptr, 5);
    EXPECT_EQ(restored.EnemiesDefeated(), 3);
    EXPECT_EQ(restored.enemyPoints, 80);
}

}  // namespace
}  // namespace Duskreach::Meta
