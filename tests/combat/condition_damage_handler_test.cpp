/*
 * Follows conditions that act over time, from the event that applies them to the damage, progress
 * and removal events that come back. The fixture sets up a caster, whose stats scale the damage,
 * and a target with 100000 hit points, and logs what the target's hub raises. Tests apply a
 * condition, advance the world in steps of 0.05 s and compare the log with the stacks the handler
 * reports. Game-wide events also play a part: the player's death clears conditions everywhere, and
 * a player's stacks are announced to all listeners.
 */
#include "combat/condition_damage_handler.h"

#include "foundation/shared/damage_result.h"
#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;
using Testing::MakeLevelTable;

// Keeps each kind of event in its own list in order of arrival, so a test can look at the latest
// entry or count the hits of one damage type.
struct TickLog {
    std::vector<DamageResult> hits;
    std::vector<float> progress;
    std::vector<ConditionType> removed;
    void Hit(float, int, const DamageResult& r) { hits.push_back(r); }
    void Progress(ConditionType, int, float p) { progress.push_back(p); }
    void Removed(ConditionType t) { removed.push_back(t); }
    int Count(DamageType t) const {
        int n = 0;
        for (const DamageResult& r : hits) n += r.damageType == t;
        return n;
    }
};

class ConditionDamageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        listening += target.events->OnTakeDamage.Subscribe(&log, &TickLog::Hit);
        listening += target.events->OnStackableConditionUpdated.Subscribe(&log, &TickLog::Progress);
        listening += target.events->OnConditionRemoved.Subscribe(&log, &TickLog::Removed);
    }
    // Raises the event on the receiver's own hub. The first number is 0 in each call, so the
    // lengths tested here come from the handler; the second carries the stack count.
    void Apply(FightingEntity& who, ConditionType type, float value, EntityStats* applier) {
        who.events->InvokeConditionAppliedEvent(type, 0.f, value, {}, applier);
    }
    // Turns seconds into frames of 0.05 s. Adding 0.5 rounds to the nearest frame, since a product
    // such as 7.9 x 20 may land just under 158 and would otherwise lose a frame.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 20.f + 0.5f), 0.05f); }

    Engine::World world;
    // The tables stand before the entities because the entities are built with pointers to them,
    // and members are initialised in declaration order.
    EntityStatsProgressionSO casterTable = MakeLevelTable({{Stats::ATK, {100}}, {Stats::MAG, {50}}});
    EntityStatsProgressionSO targetTable = MakeLevelTable({{Stats::HP, {100000}}});
    FightingEntity caster = MakeFightingEntity(world, {.table = &casterTable, .name = "Caster"});
    FightingEntity target = MakeFightingEntity(world, {.table = &targetTable, .hitPoints = 100000, .name = "Target"});
    TickLog log;
    Engine::Connections listening;
};

TEST_F(ConditionDamageHandlerTest, LoneConditionsTickAtOnceThenUntilTheirTimerEnds) {
    struct Case { ConditionType type; DamageType damage; int ticks; };
    for (Case c : {Case{ConditionType::Poison, DamageType::Poison, 11}, Case{ConditionType::Bleed, DamageType::Bleed, 9},
                   Case{ConditionType::Decay, DamageType::Decay, 9}}) {
        // Empties the lists in place. The subscriptions point at this object, so its address must
        // stay the same.
        log = {};
        Apply(target, c.type, 1.f, caster.stats);
        EXPECT_EQ(log.Count(c.damage), 1) << "the first tick comes at once";
        // Twelve seconds outlast all three timers, so the count is the full number of ticks,
        // including the immediate one.
        Seconds(12.f);
        EXPECT_EQ(log.Count(c.damage), c.ticks) << ToString(c.type);
        EXPECT_GE(log.progress.back(), 1.f - 1e-6f);
        EXPECT_EQ(log.removed, std::vector<ConditionType>{c.type});
        EXPECT_FALSE(target.dot->HasCondition(c.type));
    }
}

TEST_F(ConditionDamageHandlerTest, AStackCountNoIntCanHoldIsRefusedWithALoggedError) {
    // Converting a float to int is undefined in C++ when the value does not fit, so these counts
    // have to be refused before the cast.
    for (float stacks : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f}) {
        // Created inside the loop so that each value must produce its own error message.
        Testing::LogCapture logs(Engine::LogLevel::Error);
        Apply(target, ConditionType::Bleed, stacks, caster.stats);
        EXPECT_FALSE(target.dot->HasCondition(ConditionType::Bleed)) << stacks;
        EXPECT_EQ(log.Count(DamageType::Bleed), 0) << stacks;
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "stack count")) << stacks;
    }
    Apply(target, ConditionType::Bleed, 2.f, caster.stats);
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Bleed), 2) << "a whole count still lands";
}

TEST_F(ConditionDamageHandlerTest, ReapplicationCapsStacksAndRestartsTheTimer) {
    Apply(target, ConditionType::Poison, 3.f, caster.stats);
    Seconds(4.f);
    // Taken before the second application so that the final count covers only the restarted run,
    // with its own immediate tick.
    const int before = log.Count(DamageType::Poison);
    Apply(target, ConditionType::Poison, 8.f, caster.stats);
    // 3 + 8 would be 11, but poison stops at 10 stacks.
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Poison), 10);
    // This is 11.9 s after the first application, so without a restart the 8 s timer would have
    // run out long ago.
    Seconds(7.9f);
    EXPECT_TRUE(target.dot->HasCondition(ConditionType::Poison)) << "8 s from the second application";
    Seconds(1.f);
    EXPECT_FALSE(target.dot->HasCondition(ConditionType::Poison));
    EXPECT_EQ(log.Count(DamageType::Poison) - before, 11);
}

TEST_F(ConditionDamageHandlerTest, PerTickAmounts) {
    // Poison: 0.5 % of the current hit points per stack.
    Apply(target, ConditionType::Poison, 2.9f, caster.stats);
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Poison), 2) << "stacks are truncated";
    // 100000 x 0.005 x 2 = 1000. With the fraction kept, 2.9 stacks would give 1450.
    EXPECT_EQ(log.hits.back().damageAmount, 1000);
    EXPECT_EQ(log.hits.back().caster, caster.stats);
    target.dot->RemoveConditions(ConditionType::Poison);

    // Bleed: ATK × 0.08 per stack, ± 10 %, 2 % more per level above the target.
    Apply(target, ConditionType::Bleed, 1.f, caster.stats);
    // 100 x 0.08 is 8, and the 10 % spread makes that 7.2 to 8.8, which rounds to 7 at the lowest
    // and 9 at the highest.
    EXPECT_GE(log.hits.back().damageAmount, 7);
    EXPECT_LE(log.hits.back().damageAmount, 9);
    target.dot->RemoveConditions(ConditionType::Bleed);
    caster.stats->InitializeEntityStats(&casterTable, 11);
    // A fixed seed: the mean of the variance draws must not depend on the tests run before.
    Engine::Random::InitState(20261226);
    double sum = 0;
    for (int i = 0; i < 200; ++i) {
        Apply(target, ConditionType::Bleed, 5.f, caster.stats);
        sum += log.hits.back().damageAmount;
        // Without the removal, the next application would add to the stacks already there, and the
        // samples would no longer all be for 5 stacks.
        target.dot->RemoveConditions(ConditionType::Bleed);
    }
    // The expected mean is 48, from 200 single ticks that each vary by up to 10 %, hence the
    // tolerance of 1.
    EXPECT_NEAR(sum / 200.0, 100 * 0.08 * 5 * 1.2, 1.0) << "10 levels above: ×1.2";

    // Condition bonuses of the applier.
    caster.stats->InitializeEntityStats(&casterTable, 1);
    caster.stats->AddPermanentStat(Stats::CONDITION_DMG_BONUS, 50.f);
    caster.events->InvokeEnhanceConditionDamageEvent(ConditionType::Poison, 100.f);
    // Read before the application because poison depends on current hit points and its first tick
    // lowers them at once.
    const int hp = target.health->GetCurrentHp();
    Apply(target, ConditionType::Poison, 1.f, caster.stats);
    // The two bonuses multiply: 50 % and 100 % give 1.5 x 2 = 3, not 2.5. At 100000 hit points
    // that would be 1500; the added 0.5 rounds to the nearest whole number.
    EXPECT_EQ(log.hits.back().damageAmount, static_cast<int>(0.005 * hp * 1.5 * 2 + 0.5));
}

TEST_F(ConditionDamageHandlerTest, HasConditionOfNoneMeansStacksOrBurning) {
    EXPECT_FALSE(target.dot->HasCondition(ConditionType::None));
    FightingEntity player = MakeFightingEntity(world, {.table = &targetTable, .player = true});
    // Sap drains mana, so this check needs an entity that has some.
    player.mana->SetMpPoints(100);
    Apply(player, ConditionType::Sap, 0.f, nullptr);
    EXPECT_FALSE(player.dot->HasCondition(ConditionType::None)) << "sap does not count";
    Apply(target, ConditionType::Burn, 0.f, nullptr);
    EXPECT_TRUE(target.dot->HasCondition(ConditionType::None));
    EXPECT_TRUE(target.dot->HasCondition(ConditionType::Burn));
}

TEST_F(ConditionDamageHandlerTest, RefusedOrDeadTargetsTakeNothing) {
    target.conditions->refused = {ConditionType::Poison};
    // The refusal list belongs to the conditions component, yet the handler must respect it and
    // keep the count at 0.
    Apply(target, ConditionType::Poison, 3.f, caster.stats);
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Poison), 0);
    target.health->KillEntity();
    Apply(target, ConditionType::Bleed, 3.f, caster.stats);
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Bleed), 0);

    Testing::LogCapture logs;
    // The caster was not built as a player and has no mana component, so sap is turned down with a
    // warning instead of reaching for a null pointer.
    Apply(caster, ConditionType::Sap, 0.f, nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "Mana component is null. Cannot apply sap condition."));
}

TEST_F(ConditionDamageHandlerTest, SapDrainsAtZeroToNineSecondsAndEndsAtTen) {
    FightingEntity player = MakeFightingEntity(world, {.table = &targetTable, .player = true});
    player.mana->SetMpPoints(100);  // 2.5 % of 100: rnd(2.5) = 2 per step
    std::vector<float> progress;
    std::vector<ConditionType> removed;
    Engine::Connections listening;
    listening += player.events->OnStackableConditionUpdated.Subscribe([&](ConditionType, int, float p) { progress.push_back(p); });
    listening += player.events->OnConditionRemoved.Subscribe([&](ConditionType t) { removed.push_back(t); });
    Apply(player, ConditionType::Sap, 0.f, nullptr);
    EXPECT_EQ(removed, std::vector<ConditionType>{ConditionType::Sap}) << "a new sap first removes the old one";
    EXPECT_EQ(player.mana->GetCurrentMp(), 98);
    Seconds(9.5f);
    // Ten steps have run, one at once and nine at 1 to 9 s, each taking 2: 100 - 20 = 80.
    EXPECT_EQ(player.mana->GetCurrentMp(), 80);
    EXPECT_EQ(progress.size(), 10u);
    // Progress is reported at the start of each step, so the tenth says 0.9 and not 1.
    EXPECT_NEAR(progress.back(), 0.9f, 1e-5f);
    Seconds(1.f);
    EXPECT_EQ(player.mana->GetCurrentMp(), 80);
    // One removal came from applying the sap and one from its end at 10 s, which takes no further
    // mana.
    EXPECT_EQ(removed.size(), 2u);
}

TEST_F(ConditionDamageHandlerTest, CleanseRemovesStacksAndSapButNotBurning) {
    FightingEntity player = MakeFightingEntity(world, {.table = &targetTable, .player = true});
    player.mana->SetMpPoints(100);
    Apply(player, ConditionType::Poison, 2.f, caster.stats);
    Apply(player, ConditionType::Bleed, 2.f, caster.stats);
    Apply(player, ConditionType::Sap, 0.f, nullptr);
    Apply(player, ConditionType::Burn, 0.f, nullptr);
    // A partial cleanse that names sap must still leave it running; the next drain within 1.5 s
    // takes mana below 98.
    player.events->InvokeConditionsCleansedEvent(false, ConditionType::Sap);
    Seconds(1.5f);
    EXPECT_LT(player.mana->GetCurrentMp(), 98) << "sap goes only with a full cleanse";
    player.events->InvokeConditionsCleansedEvent(true, ConditionType::None);
    // Read after the full cleanse, so a single further drain in the next 2 s would make the
    // comparison fail.
    const int mp = player.mana->GetCurrentMp();
    Seconds(2.f);
    EXPECT_EQ(player.mana->GetCurrentMp(), mp);
    EXPECT_EQ(player.dot->GetConditionStacks(ConditionType::Poison), 0);
    EXPECT_EQ(player.dot->GetConditionStacks(ConditionType::Bleed), 0);
    EXPECT_TRUE(player.dot->HasCondition(ConditionType::Burn));
}

TEST_F(ConditionDamageHandlerTest, PlayersDeathStopsEveryTickUntilRevive) {
    Apply(target, ConditionType::Poison, 2.f, caster.stats);
    Apply(caster, ConditionType::Decay, 2.f, caster.stats);
    // Raised game-wide and not on one hub, so target and caster both lose their stacks although
    // neither of them is the player here.
    Foundation::GameStaticEvents::InvokeGameEvent("CharacterDeath");
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Poison), 0);
    EXPECT_EQ(caster.dot->GetConditionStacks(ConditionType::Decay), 0);
    EXPECT_TRUE(target.dot->PlayerIsDead());
    // Ends the state set by the death, after which new conditions land again.
    Foundation::GameStaticEvents::InvokeGameEvent("Revive");
    Apply(target, ConditionType::Poison, 2.f, caster.stats);
    EXPECT_EQ(target.dot->GetConditionStacks(ConditionType::Poison), 2);
}

TEST_F(ConditionDamageHandlerTest, DeathOfTheEntityRemovesItsStacks) {
    Apply(target, ConditionType::Bleed, 4.f, caster.stats);
    // Only the event is raised and the hit points stay as they are, so the clearing hangs on the
    // event itself.
    target.events->InvokeDestroyEvent(false, 10);
    EXPECT_FALSE(target.dot->HasCondition(ConditionType::None));
}

TEST_F(ConditionDamageHandlerTest, RemoveConditionStacksReportsWhatWasTaken) {
    Apply(target, ConditionType::Poison, 2.f, caster.stats);
    Apply(target, ConditionType::Bleed, 3.f, caster.stats);
    Apply(target, ConditionType::Decay, 4.f, caster.stats);
    int taken = 0;
    target.dot->RemoveConditionStacks(ConditionType::Decay, taken, false);
    EXPECT_EQ(taken, 4);
    // Drops what the first call may have logged, so that the order below belongs to the second
    // call alone.
    log.removed.clear();
    target.dot->RemoveConditionStacks(ConditionType::None, taken, true);
    // None takes all types together: 2 poison + 3 bleed = 5. The 4 from the call before is
    // overwritten, not added to.
    EXPECT_EQ(taken, 5);
    // The order is fixed and not the order of application, and decay is reported even though its
    // stacks were already gone.
    EXPECT_EQ(log.removed, (std::vector<ConditionType>{ConditionType::Bleed, ConditionType::Poison, ConditionType::Decay}));
}

TEST_F(ConditionDamageHandlerTest, PlayerStacksAreAnnouncedGameWide) {
    FightingEntity player = MakeFightingEntity(world, {.table = &targetTable, .player = true});
    std::vector<int> stacks;
    Engine::Connections listening;
    // The event is static and outlives this test, so the subscription is cleared before the local
    // list is compared and destroyed.
    listening += Foundation::GameStaticEvents::OnPlayerConditionApplied.Subscribe([&](ConditionType, int n) { stacks.push_back(n); });
    Apply(player, ConditionType::Poison, 3.f, caster.stats);
    player.dot->RemoveConditions(ConditionType::Poison);
    listening.Clear();
    // Removal is announced too, as a count of 0, which lets a listener drop its display without a
    // separate event.
    EXPECT_EQ(stacks, (std::vector<int>{3, 0}));
}

}  // namespace
}  // namespace Duskreach::Combat
