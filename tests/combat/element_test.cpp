/*
 * Applies burns to a target and counts what comes out of its event hub: hits, removals, points and
 * chained actions. A burn ticks once when applied and then every quarter second as the world is
 * stepped, and several burns run side by side on one target. The fixture's two listeners collect
 * the hits and the Burn removals that the tests compare with the expected tick counts.
 */
#include "combat/element.h"

#include "combat/action_chain_manager.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

class BurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        listening += target.events->OnTakeDamage.Subscribe([this](float, int, const DamageResult& r) { hits.push_back(r.damageAmount); });
        // The comparison adds 1 for a Burn and 0 for other conditions.
        listening += target.events->OnConditionRemoved.Subscribe([this](ConditionType t) { removed += t == ConditionType::Burn; });
    }
    // Frames of 0.05 s divide the quarter-second tick evenly, five to a tick.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 20.f + 0.5f), 0.05f); }

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    FightingEntity applier = MakeFightingEntity(world, {.table = &table, .name = "Applier"});
    // The large hit points keep the target alive through all the ticks, so death does not cut a
    // burn short.
    FightingEntity target = MakeFightingEntity(world, {.table = &table, .hitPoints = 100000, .name = "Target"});
    std::vector<int> hits;
    int removed = 0;
    Engine::Connections listening;
};

TEST_F(BurnTest, TicksEveryQuarterSecondAndGrowsWithEachTick) {
    Element::ApplyBurn(applier.stats, target.health, 1.f);
    EXPECT_EQ(hits.size(), 1u) << "the first tick comes at once";
    EXPECT_TRUE(target.dot->HasCondition(ConditionType::Burn));
    Seconds(2.f);
    // Ticks fall at 0, 0.25, 0.5 and 0.75 s; there is none at 1 s, when the burn ends.
    EXPECT_EQ(hits.size(), 4u);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(target.dot->HasCondition(ConditionType::Burn));
    for (int h : hits) {
        EXPECT_GE(h, 10) << "a × ((level + ticks) / b + 1) with a in [10, 20]";
        // At level 1 with three earlier ticks the sum is 4, so the limit is 20 × (4 / 18 + 1) + 1,
        // about 25.4. The factor a varies, which is why a range is checked and no exact value.
        EXPECT_LE(h, 20 * (4.f / 18.f + 1.f) + 1);
    }
}

TEST_F(BurnTest, TwoBurnsKeepTheEntityBurningUntilTheLongerEnds) {
    Element::ApplyBurn(applier.stats, target.health, 0.5f);
    Element::ApplyBurn(applier.stats, target.health, 2.f);
    Seconds(1.f);
    // The removal event is raised for each burn that ends, so it does not mean the entity stopped
    // burning; HasCondition answers that.
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(target.dot->HasCondition(ConditionType::Burn)) << "the longer burn still runs";
    Seconds(2.f);
    EXPECT_FALSE(target.dot->HasCondition(ConditionType::Burn));
    // 0.5 s gives 2 ticks and 2 s gives 8: the burns tick independently and neither replaces nor
    // extends the other.
    EXPECT_EQ(hits.size(), 2u + 8u);
}

TEST_F(BurnTest, BurnScoresPointsByIntegerTenths) {
    std::vector<int> points;
    Engine::Connections listening;
    listening += Foundation::GameStaticEvents::OnPointsScored.Subscribe([&](int p) { points.push_back(p); });
    // A burn of 0.25 s has just its immediate tick, so there is one hit to compare. Integer
    // division drops the rest: a hit of 17 scores 1.
    Element::ApplyBurn(applier.stats, target.health, 0.25f);
    listening.Clear();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], hits[0] / 10);
}

TEST_F(BurnTest, EverySecondOfBurningOnAnEnemyChainsAnAction) {
    ActionChainManager& chains = world.CreateObject("Chains").AddComponent<ActionChainManager>();
    Element::ApplyBurn(applier.stats, target.health, 2.f);
    // The extra second shows that nothing is added once the 2 s burn is over.
    Seconds(3.f);
    EXPECT_EQ(chains.GetActionChainStacks(), 2);
}

TEST_F(BurnTest, TargetWithoutStatSheetIsRefused) {
    // Capturing starts before the burn is applied, so the refusal is caught.
    Testing::LogCapture logs;
    Engine::Object& bare = world.CreateObject("Bare");
    Health& health = bare.AddComponent<Health>();
    Element::ApplyBurn(applier.stats, &health, 1.f);
    EXPECT_TRUE(logs.Contains("Target does not have EntityStats component"));
}

}  // namespace
}  // namespace Duskreach::Combat
