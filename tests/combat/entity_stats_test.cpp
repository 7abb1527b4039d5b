/*
 * Covers the stat sheet that combines a level table, gear, timed and stackable changes, permanent
 * boosts and passives into one value per stat. StatValue reads the cached result for the current
 * level, while GetStat computes any level afresh and leaves passives out. Changes arrive by direct
 * calls or through the entity's event hub, and the hub reports new totals and removals back, which
 * EventLog records. Timed changes run out as the world is stepped. The player tests add
 * experience, level-ups, skill modifiers and revival.
 */
#include "combat/entity_stats.h"

#include "combat/modifier_provider.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;
using Testing::MakeLevelTable;

// Gear: fixed flat and percentage modifiers per stat.
class GearDouble : public Engine::Component, public IModifierProvider {
public:
    std::map<Stats, std::vector<float>> additive, percentage;
    std::span<const float> GetAdditiveModifiers(Stats stat) const override { return Find(additive, stat); }
    std::span<const float> GetPercentageModifiers(Stats stat) const override { return Find(percentage, stat); }

private:
    // The span points into the vector held by the map, so it is valid until that vector changes. A
    // stat without an entry gives an empty span, which adds nothing.
    static std::span<const float> Find(const std::map<Stats, std::vector<float>>& m, Stats stat) {
        auto it = m.find(stat);
        return it == m.end() ? std::span<const float>{} : std::span<const float>(it->second);
    }
};

struct EventLog {
    // The float is the stat's total after the change, not the amount of the change: an expiry that
    // brings it back to nothing is logged as 0.
    std::vector<std::pair<Stats, float>> displayed;
    std::vector<Stats> removed;
    void Displayed(Stats s, float t) { displayed.emplace_back(s, t); }
    void Removed(Stats s) { removed.push_back(s); }
};

class EntityStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The entity is built here because it needs the world and the table, which are ready by
        // the time SetUp runs.
        e = MakeFightingEntity(world, {.table = &table});
        listening += e.events->OnStatChangeDisplayed.Subscribe(&log, &EventLog::Displayed);
        listening += e.events->OnStatChangeRemoved.Subscribe(&log, &EventLog::Removed);
    }
    GearDouble& AddGear() { return e.object->AddComponent<GearDouble>(); }

    Engine::World world;
    EntityStatsProgressionSO table = MakeLevelTable({{Stats::HP, {100, 120, 140}},
                                                     {Stats::ATK, {10, 12}},
                                                     {Stats::CRIT, {10}},
                                                     {Stats::ATK_SPEED, {50}}});
    FightingEntity e;
    EventLog log;
    Engine::Connections listening;
};

TEST_F(EntityStatsTest, FormulaFoldsGearChangesAndBoostsForPercentAndFlatStats) {
    GearDouble& gear = AddGear();
    for (Stats s : {Stats::CRIT, Stats::ATK}) {
        gear.additive[s] = {2.f};
        // Gear percentages are summed before use: 20 and 30 give a factor of 1.5, not 1.2 × 1.3.
        gear.percentage[s] = {20.f, 30.f};
    }
    e.stats->AddStackableStatChange(StatChange(Stats::CRIT, 5.f, 0.f));
    e.stats->AddStackableStatChange(StatChange(Stats::ATK, 5.f, 0.f));
    e.stats->AddPermanentStatBoost(Stats::CRIT, 3.f);
    e.stats->AddPermanentStatBoost(Stats::ATK, 3.f);

    // Percent: 3 + 5 + 2 + 1.5 × 10 points. Flat: (1 + 0.05) × (2 + (1.5 + 0.03) × 10).
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 25.f);
    EXPECT_FLOAT_EQ(e.stats->GetCurrentStat(Stats::CRIT), 0.25f);
    EXPECT_NEAR(e.stats->StatValue(Stats::ATK), 18.165f, 1e-4f);
    EXPECT_NEAR(e.stats->GetCurrentStat(Stats::ATK), 18.165f, 1e-4f) << "flat stats read the same either way";
    // The same formula with the level 2 base of 12 in place of 10; the entity itself stays at
    // level 1.
    EXPECT_NEAR(e.stats->GetStat(Stats::ATK, 2), 1.05f * (2.f + 1.53f * 12.f), 1e-4f) << "any level, uncached";
}

TEST_F(EntityStatsTest, LevelTableReadsAndAttackSpeedIsAlways100) {
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::HP), 100.f);
    EXPECT_FLOAT_EQ(e.stats->GetBaseStat(Stats::HP, 3), 140.f);
    EXPECT_FLOAT_EQ(e.stats->GetBaseStat(Stats::HP, 9), 140.f) << "past the table: the last value";
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::ATK_SPEED), 100.f) << "the table's 50 is ignored";
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::MAG), 0.f) << "a stat without a table";
    e.stats->InitializeEntityStats(&table, 2);
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::HP), 120.f);
}

TEST_F(EntityStatsTest, PassiveBoostsReplaceAndFoldInAtCacheTime) {
    e.stats->SetStatBoostPassives({{Stats::CRIT, 4.f}, {Stats::HP, 10.f}});
    // Replacement works per stat. The second call names CRIT alone, and the HP boost of 10 from
    // the first call is still in force below.
    e.stats->SetStatBoostPassives({{Stats::CRIT, 6.f}});
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 16.f) << "6 replaces 4, added as points";
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::HP), 110.f) << "flat stats scale by 1 + 0.01 p";
    EXPECT_FLOAT_EQ(e.stats->GetStat(Stats::CRIT, 1), 10.f) << "GetStat leaves passives out";
}

TEST_F(EntityStatsTest, TimedChangeStopsAtMinus88AndItsExpiryGivesBackWhatItTook) {
    e.stats->ApplyStatChange(Stats::ATK, -100.f, 1.f);
    // The floor of -88 leaves 12 percent of the stat, so ATK falls from 10 to 1.2 and never to
    // zero.
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::ATK), -88.f);
    ASSERT_EQ(e.stats->ActiveChanges().size(), 1u);
    // Expiry gives back the number in the record. Had it kept -100, the total would end at +12
    // instead of 0.
    EXPECT_FLOAT_EQ(e.stats->ActiveChanges()[0].Change, -88.f) << "the record keeps the reduced value";
    EXPECT_NEAR(e.stats->StatValue(Stats::ATK), 1.2f, 1e-5f);
    // Drops the event of the application, so the check below sees the expiry alone.
    log.displayed.clear();

    world.StepFrames(12, 0.1f);
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::ATK), 0.f);
    EXPECT_TRUE(e.stats->ActiveChanges().empty());
    EXPECT_EQ(log.displayed, (std::vector<std::pair<Stats, float>>{{Stats::ATK, 0.f}}));
    EXPECT_EQ(log.removed, std::vector<Stats>{Stats::ATK});
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::ATK), 10.f);
}

TEST_F(EntityStatsTest, OpposedTimedChangesEachExpireByTheirOwnAmount) {
    e.events->InvokeStatChangeAppliedEvent(Stats::DEF, 10.f, 1.f);
    e.events->InvokeStatChangeAppliedEvent(Stats::DEF, -10.f, 2.f);
    // A removal is reported when the total reaches 0, although both changes are still running at
    // this point. It is no sign that the list of changes is empty.
    EXPECT_EQ(log.removed, std::vector<Stats>{Stats::DEF}) << "the total is back to 0 after the second";
    world.StepFrames(15, 0.1f);
    // At 1.5 s the first change has taken its +10 away, leaving -10. The second expires by 2.5 s,
    // and the total reaches 0 for the second time.
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::DEF), -10.f);
    world.StepFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::DEF), 0.f);
    EXPECT_EQ(log.removed.size(), 2u);
}

TEST_F(EntityStatsTest, TimedChangeExpiringWhileDeadStaysInForce) {
    e.stats->ApplyStatChange(Stats::ATK, 50.f, 0.5f);
    // Marks the entity dead before the change's half second is up. The expiry then does not
    // deduct, so the total remains at 50 after a full second.
    e.events->InvokeDestroyEvent(false, 0);
    world.StepFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::ATK), 50.f);
}

TEST_F(EntityStatsTest, StackableChangeAddedTwiceNeedsTwoDeductions) {
    // The same object is used for adding and deducting, because a change is matched by identity.
    // Each addition counts, so CRIT goes 10, 15, 20 and each deduction takes back one step.
    const StatChange glyph(Stats::CRIT, 5.f, 0.f);
    e.stats->AddStackableStatChange(glyph);
    e.stats->AddStackableStatChange(glyph);
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 20.f);
    e.stats->DeductStackableStatChange(glyph);
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 15.f);
    e.stats->DeductStackableStatChange(glyph);
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 10.f);
    e.stats->DeductStackableStatChange(glyph);
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 10.f) << "a record no longer in force changes nothing";
    EXPECT_TRUE(e.stats->ActiveChanges().empty());
}

TEST_F(EntityStatsTest, ChangesWithEqualNumbersAreDifferentChanges) {
    const StatChange a(Stats::CRIT, 5.f, 0.f), b(Stats::CRIT, 5.f, 0.f);
    EXPECT_FALSE(a == b);
    e.stats->AddStackableStatChange(a);
    // Removing b leaves a in force though their numbers match. Code that wants to take a change
    // back must therefore keep the one it added.
    e.stats->RemoveStatChange(b);
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::CRIT), 5.f);
}

TEST_F(EntityStatsTest, DispelRemovesBuffsOrDebuffsAndKeepsZeroChanges) {
    e.stats->AddStackableStatChange(StatChange(Stats::ATK, 20.f, 0.f));
    e.stats->AddStackableStatChange(StatChange(Stats::ATK, -10.f, 0.f));
    e.stats->AddStackableStatChange(StatChange(Stats::ATK, 0.f, 0.f));
    // The first flag removes the negative changes and the second the positive ones: the total goes
    // from 10 to 20 and then to 0. The change of 0 is neither, so its record is the one left.
    e.events->InvokeStatsDispelledEvent(true, false);
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::ATK), 20.f);
    e.events->InvokeStatsDispelledEvent(false, true);
    EXPECT_FLOAT_EQ(e.stats->ChangeTotal(Stats::ATK), 0.f);
    EXPECT_EQ(e.stats->ActiveChanges().size(), 1u);
}

TEST_F(EntityStatsTest, PermanentChangesComeThroughTheHub) {
    // This adds 5 points to the base of 10, and the next event scales the sum by 1.5, giving 22.5.
    // AddPermanentStatBoost differs: for a flat stat its number is a percentage, as in the formula
    // test.
    e.events->InvokePermanentStatAddedEvent(Stats::ATK, 5.f);
    e.events->InvokePermanentStatChangeAppliedEvent(Stats::ATK, 50.f);
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::ATK), (1.f + 0.5f) * 15.f);
    e.events->InvokePermanentStatAddedEvent(Stats::MOVE_SPEED, 30.f);
    // The added 30 is read as a percentage and returned as the fraction 0.3.
    EXPECT_FLOAT_EQ(e.stats->GetAddedMoveSpeed(), 0.3f);
}

TEST_F(EntityStatsTest, DisablingClearsTimedAndStackableChangesOnly) {
    e.stats->AddStackableStatChange(StatChange(Stats::CRIT, 5.f, 0.f));
    e.stats->AddPermanentStatBoost(Stats::CRIT, 3.f);
    e.stats->SetEnabled(false);
    e.stats->SetEnabled(true);
    // Recomputes the cached values, so CRIT shows the base of 10 plus the permanent 3 without the
    // cleared 5.
    e.stats->UpdateStats();
    EXPECT_FLOAT_EQ(e.stats->StatValue(Stats::CRIT), 13.f);
    EXPECT_TRUE(e.stats->ActiveChanges().empty());
}

// Holds just the world and the table; each test builds its own player. The XP_LVLUP row gives
// total experience, not the amount per level.
class PlayerStatsTest : public ::testing::Test {
protected:
    Engine::World world;
    EntityStatsProgressionSO table = MakeLevelTable({{Stats::XP_LVLUP, {100, 250, 500}}, {Stats::ATK, {10, 20, 30}}});
};

TEST_F(PlayerStatsTest, LevelIsTheFirstWhoseThresholdTheExperienceHasNotReached) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .player = true});
    // Exactly 100 already counts as level 2, since a reached threshold is passed. 499 has passed
    // 100 and 250 but not 500, and 10000 has passed all three and stays at the last level.
    for (auto [xp, level] : std::vector<std::pair<int, int>>{{0, 1}, {99, 1}, {100, 2}, {499, 3}, {10000, 3}}) {
        p.experience->SetExpPoint(xp);
        EXPECT_EQ(p.stats->CalculateLevel(), level) << xp;
    }
}

TEST_F(PlayerStatsTest, ExperienceGainRaisesLevelUpOnceForSeveralLevels) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .player = true});
    int levelUps = 0;
    Engine::Connections listening;
    listening += p.characterEvents->OnLevelUp.Subscribe([&] { ++levelUps; });
    // 300 passes both 100 and 250 in one gain, so the level goes from 1 to 3 with a single event.
    // Listeners must read the new level and not count events.
    p.experience->GainExperience(300);
    EXPECT_EQ(p.stats->GetLevel(), 3);
    EXPECT_EQ(levelUps, 1);
    EXPECT_FLOAT_EQ(p.stats->StatValue(Stats::ATK), 30.f) << "the sheet's own level-up handler recomputed";
}

TEST_F(PlayerStatsTest, GlobalSkillModifiersAndReviveDispel) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .player = true});
    p.characterEvents->InvokeSkillCooldownChangedEvent(10.f, Player::SkillAction::A);
    // SkillAction::None marks a change for all skills. The sheet takes this 15 and ignores the 10
    // sent for slot A, then returns the value as a fraction.
    p.characterEvents->InvokeSkillCooldownChangedEvent(15.f, Player::SkillAction::None);
    p.characterEvents->InvokeAbilityCostChangedEvent(20.f, Player::SkillAction::None);
    EXPECT_FLOAT_EQ(p.stats->GetCdReduction(), 0.15f) << "per-slot changes belong to the skill book";
    EXPECT_FLOAT_EQ(p.stats->GetSkillCostReduction(), 0.2f);

    p.stats->AddStackableStatChange(StatChange(Stats::ATK, 20.f, 0.f));
    p.stats->AddStackableStatChange(StatChange(Stats::DEF, -20.f, 0.f));
    p.events->InvokeDestroyEvent(true, 0);
    ASSERT_TRUE(p.stats->IsDead());
    // Reviving clears the dead state and removes both the buff and the debuff, so the player
    // returns without either.
    Foundation::GameStaticEvents::InvokeGameEvent("Revive");
    EXPECT_FALSE(p.stats->IsDead());
    EXPECT_TRUE(p.stats->ActiveChanges().empty());
}

}  // namespace
}  // namespace Duskreach::Combat
