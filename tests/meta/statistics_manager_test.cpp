/*
 * Drives the run statistics through the static game events and reads back the totals, the records
 * and the per-floor tables. Most tests raise events at a manager living in a stepped world,
 * because chain and floor times come from the time the world has advanced; heals go straight to
 * the handlers. Two tests also save the data, load it into a new manager and go on counting. A
 * manager has to be gone before its successor receives events, since the events are global and
 * would reach both.
 */
#include "meta/statistics_manager.h"

#include "engine/core/world.h"
#include "engine/core/time.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "combat/heal_type.h"
#include "foundation/shared/reaction_type.h"

#include <vector>

#include <gtest/gtest.h>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;

// The run's results come from these counts: the end of the run grants the points as gear and
// glyph experience, and the Rozuvov picked up.
TEST(StatisticsManagerTest, CountsDefeatsPointsAndRozuvovAndCarriesThemThroughAContinuedRun) {
    // Declared outside the block so that the saved data outlives the world it came from.
    RunStatisticData saved;
    {
        // The block ends the first world, and its manager with it, before the continued run
        // starts. The later defeat is then counted by the restored manager alone.
        Engine::World world;
        auto& statistics = world.CreateObject("StatisticsManager").AddComponent<StatisticsManager>();
        // The new component gets one frame before the first event is raised.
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
    // Loading replaces the zeros of the new manager, and later events add to the loaded values: 2
    // + 1 = 3 defeats and 75 + 5 = 80 points.
    restored.LoadStatistics(saved);
    GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, nullptr, 5);
    EXPECT_EQ(restored.EnemiesDefeated(), 3);
    EXPECT_EQ(restored.enemyPoints, 80);
}

}  // namespace
}  // namespace Duskreach::Meta

namespace Duskreach::Meta {
namespace {

// Gives each test its own world with one manager in it. The world is declared first because the
// initializer of the reference below it already uses it.
struct RunningStatistics : ::testing::Test {
    Engine::World world;
    StatisticsManager& statistics = world.CreateObject("StatisticsManager").AddComponent<StatisticsManager>();
    // Steps the world in tenths of a second. Adding 0.5 before the cast rounds to the nearest
    // count, so 60 s is 600 steps even if the float product falls slightly short.
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.f + 0.5f); ++i) world.Step(0.1f);
    }
    static Combat::DamageResult Hit(int amount, Combat::DamageType type = Combat::DamageType::Physical) {
        Combat::DamageResult r;
        r.damageAmount = amount;
        r.damageType = type;
        return r;
    }
};

// The first 100 points arrive before any chain and count plainly. After five action stacks and two
// reaction stacks the next 100 are worth 207, and the event reports the running total, 100 + 207 =
// 307, not the gain.
TEST_F(RunningStatistics, ChainStacksMultiplyTheScoreInSinglePrecisionBeforeRounding) {
    world.Step(0.02f);
    std::vector<std::int64_t> shown;
    Engine::Connection score = GameStaticEvents::OnScoreChanged.Subscribe([&](std::int64_t s) { shown.push_back(s); });
    GameStaticEvents::InvokePointsScoredEvent(100);
    for (int s = 1; s <= 5; ++s) GameStaticEvents::InvokeActionChainedEvent(s);
    GameStaticEvents::InvokeReactionChainedEvent(1);
    GameStaticEvents::InvokeReactionChainedEvent(2);
    GameStaticEvents::InvokePointsScoredEvent(100);
    EXPECT_EQ(shown, (std::vector<std::int64_t>{100, 307})) << "1.4 x 100 x 1.48 = 207.2 adds 207";
    EXPECT_EQ(statistics.running().maxActionStacks, 5);
}

// The stack of 3 raises the maximum but does not restart the clock, so the chain lasts 2 + 1 = 3
// s. The second zero comes 5 s after the chain has ended and must not stretch it to 8 s.
TEST_F(RunningStatistics, AChainIsTimedOnceFromItsFirstStackToTheEventThatReportsZero) {
    world.Step(0.02f);
    Wait(1.f);
    GameStaticEvents::InvokeReactionChainedEvent(1);
    Wait(2.f);
    GameStaticEvents::InvokeReactionChainedEvent(3);
    Wait(1.f);
    GameStaticEvents::InvokeReactionChainedEvent(0);
    Wait(5.f);
    GameStaticEvents::InvokeReactionChainedEvent(0);
    EXPECT_NEAR(statistics.running().longestReactionChainTime, 3.f, 0.05f);
    EXPECT_EQ(statistics.running().maxReactionStacks, 3);
}

TEST_F(RunningStatistics, EachFloorLeftRecordsItsOwnTimeAndDamageAlsoAfterAContinuedRun) {
    world.Step(0.02f);
    Wait(60.f);
    GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, Hit(1000), Combat::ReactionType::None, Player::PassiveCategory::None,
                                              Player::SkillAction::NormalAttack);
    // The event carries the floor being entered, and the results go under the index just left:
    // entering 1 fills entry 0.
    GameStaticEvents::InvokeAdvanceFloorEvent(1, Dungeon::Biome::Castle);
    Wait(90.f);
    GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, Hit(1500, Combat::DamageType::Magical), Combat::ReactionType::Melt,
                                              Player::PassiveCategory::SoulFire, Player::SkillAction::A);
    GameStaticEvents::InvokeCharacterDamagedEvent(Hit(70), 0.5f, false);
    GameStaticEvents::InvokeAdvanceFloorEvent(2, Dungeon::Biome::Castle);
    const RunStatisticData& s = statistics.running();
    EXPECT_NEAR(s.floorsClearTime.Get(0, 0.f), 60.f, 0.2f);
    EXPECT_NEAR(s.floorsClearTime.Get(1, 0.f), 90.f, 0.2f);
    // The fallback of -1 tells a recorded 0 from an absent entry. Floor 1 has to show 1500, its
    // own damage, not the running total of 2500.
    EXPECT_EQ(s.floorsDamageDealt.Get(0, -1), 1000);
    EXPECT_EQ(s.floorsDamageDealt.Get(1, -1), 1500);
    EXPECT_EQ(s.floorsDamageTaken.Get(1, -1), 70);
    EXPECT_EQ(s.floorsDamageDealt.Get(98, -1), 0) << "every floor index is there from the start";
    EXPECT_EQ(s.highestDamageDealtByType.Get("Magical", 0), 1500);
    EXPECT_EQ(s.damageDealtByReactions.Get("Melt", 0), 1500);
    EXPECT_EQ(s.passiveTotalDamages.Get("SoulFire", 0), 1500);
    EXPECT_EQ(s.damageDealtByActions.Get("NormalAttack", 0), 1000);
    EXPECT_EQ(s.maxDamageOutput, 1500);

    // Held by value, because the old manager is destroyed next and the reference s must not be
    // read after that.
    const RunStatisticData saved = statistics.SaveRunStatisticsData();
    world.Destroy(statistics.object());
    // This step lets the destruction take effect before a second manager is created in the same
    // world.
    world.Step(0.02f);
    auto& restored = world.CreateObject("StatisticsManager").AddComponent<StatisticsManager>();
    world.Step(0.02f);
    restored.LoadStatistics(saved);
    GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, Hit(500), Combat::ReactionType::None, Player::PassiveCategory::None,
                                              Player::SkillAction::B);
    GameStaticEvents::InvokeAdvanceFloorEvent(3, Dungeon::Biome::Castle);
    // The loaded data already holds 2500 damage dealt and 70 taken. The restored manager has to
    // measure the floor from there: 3000 - 2500 = 500 dealt and 70 - 70 = 0 taken.
    EXPECT_EQ(restored.running().floorsDamageDealt.Get(2, -1), 500) << "not the whole run's damage";
    EXPECT_EQ(restored.running().floorsDamageTaken.Get(2, -1), 0);
}

TEST_F(RunningStatistics, HealsCountOncePerSource) {
    struct Case {
        Combat::HealType type;
        // Pointer to the counter this heal type should raise, or null when the heal goes into the
        // total alone.
        int RunStatisticData::* source;
    };
    const Case cases[] = {{Combat::HealType::HealFromPickup, &RunStatisticData::healsFromPickups},
                          {Combat::HealType::HealFromAbility, &RunStatisticData::healsFromAbilities},
                          {Combat::HealType::ChronoStasisHeal, &RunStatisticData::healsFromAbilities},
                          {Combat::HealType::PotionHeal, &RunStatisticData::healsFromPotions},
                          {Combat::HealType::HealFromLifeline, nullptr}};
    int total = 0;
    for (const Case& c : cases) {
        // Read anew for each case because two heal types share the ability counter, which goes
        // from 0 to 25 and then to 50.
        const int before = c.source ? statistics.running().*c.source : 0;
        statistics.HandleHeal(25, c.type);
        total += 25;
        EXPECT_EQ(statistics.running().totalHeals, total);
        if (c.source) {
            EXPECT_EQ(statistics.running().*c.source, before + 25) << static_cast<int>(c.type);
        }
    }
    // Life steal has its own handler but joins the same total: five heals of 25 make 125, and 40
    // more make 165. The pickup counter must stay at 25.
    statistics.HandleLifeSteal(40);
    EXPECT_EQ(statistics.running().totalHeals, total + 40);
    EXPECT_EQ(statistics.running().healtsFromLifeSteal, 40);
    EXPECT_EQ(statistics.running().healsFromPickups, 25);
}

}  // namespace
}  // namespace Duskreach::Meta
