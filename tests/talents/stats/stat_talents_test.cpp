// Boosts that follow health, stacks that decay one by one, nearby enemies, and permanent boosts.
#include "talents/stats/enemies_nearby_glyph_component.h"
#include "talents/stats/hp_threshold_stat_boost_glyph.h"
#include "talents/stats/juggernaut_glyph_component.h"
#include "talents/stats/stacking_buffs_glyph_component.h"
#include "talents/stats/stat_boost_glyph_component.h"

#include "../talent_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::Stats;

// Moves health, shields, nearby enemies or the level and checks the sum of stat changes each
// talent keeps on the player. Atk reads only the changes and not the base value, so exact numbers
// reveal a change left behind or applied twice. Talents that step or stack must take back their
// old change before a new one counts. Time matters just for the stacks and the enemy count, which
// run on waits and ticks.
struct StatTalents : ::testing::Test {
    Testing::TalentRig t;
    Engine::Object& look = t.rig.world.CreateObject("Look");
    float Atk() { return t.stats().ChangeTotal(Stats::ATK); }
    // Goes through real hits and heals instead of setting the value, so the talents hear the
    // change. It lands exactly only while no shield is up and the target is not above the maximum.
    void HealthTo(int hp) {
        const int now = t.health().GetCurrentHp();
        if (hp < now)
            t.TakeHit(now - hp);
        else
            t.health().Heal(static_cast<float>(hp - now), Combat::HealType::None);
    }
};

TEST_F(StatTalents, HealthStepsFollowTheNearSideAndFreezeOnTheFarSide) {
    auto& boost = t.Attach<HpThresholdStatBoostGlyph>([&](HpThresholdStatBoostGlyph& c) {
        c.statsToBoost = {{Stats::ATK, 5.f}};
        c.onHpDecrease = c.stackIncrease = true;
        c.hpThresholdPercentage = 50.f;
        c.hpStackMultiple = 10.f;
        c.visualEffect = &look;
    });
    struct Step {
        int hp, steps;
        bool shown;
    };
    // Steps are whole tenths of health below the half: 350 is 150 under 500 and gives 1, 290 is
    // 210 under and gives 2. 450 is under the threshold too, but by less than 100, so it gives 0
    // and hides the effect.
    for (Step s : {Step{350, 1, true}, Step{290, 2, true}, Step{450, 0, false}}) {
        HealthTo(s.hp);
        EXPECT_EQ(boost.currentStacks(), s.steps) << s.hp;
        EXPECT_EQ(Atk(), 5.f * static_cast<float>(s.steps)) << "exactly one step change in place at " << s.hp;
        EXPECT_EQ(look.activeSelf(), s.shown) << s.hp;
    }
    EXPECT_FALSE(boost.isBuffApplied()) << "the switch was not asked for";
}

TEST_F(StatTalents, AHealPastTheThresholdLeavesTheStepsAndTurnsTheSwitchOff) {
    auto& boost = t.Attach<HpThresholdStatBoostGlyph>([&](HpThresholdStatBoostGlyph& c) {
        c.statsToBoost = {{Stats::ATK, 5.f}};
        c.onHpDecrease = c.stackIncrease = c.switchIncrease = true;
        c.hpThresholdPercentage = 50.f;
        c.hpStackMultiple = 10.f;
    });
    HealthTo(250);
    EXPECT_TRUE(boost.isBuffApplied());
    // The switch adds 5 for being under the threshold, and two full steps of 100 between 500 and
    // 250 add 5 each.
    EXPECT_EQ(Atk(), 5.f + 10.f);
    // One heal crosses from the near side to the far side. The switch's 5 is taken back, but the
    // steps are not counted again, so their 10 stays.
    HealthTo(800);
    EXPECT_FALSE(boost.isBuffApplied());
    EXPECT_EQ(boost.currentStacks(), 2);
    EXPECT_EQ(Atk(), 10.f);
}

TEST_F(StatTalents, AStackPastTheMaximumAddsNothingAndPostponesTheNextLoss) {
    auto& stacks = t.Attach<StackingBuffsGlyphComponent>([&](StackingBuffsGlyphComponent& c) {
        c.onShieldRaisedStacking = true;
        c.statBoosts = {{Stats::ATK, 4.f}};
        c.stackDuration = 1.f;
        c.maxStacks = 3;
        c.visualEffect = &look;
    });
    t.hub().InvokeShieldRaisedEvent(0);
    EXPECT_EQ(stacks.currentStacks, 0) << "a shield of nothing";
    for (int i = 0; i < 3; ++i) t.hub().InvokeShieldRaisedEvent(5);
    EXPECT_EQ(stacks.GetPassiveDisplayable(), 3.f);
    EXPECT_EQ(Atk(), 12.f);
    t.rig.Seconds(0.8f);
    // Already at the maximum of 3, so attack stays 12, but the running wait of one second starts
    // over at 0.8.
    t.hub().InvokeShieldRaisedEvent(5);
    EXPECT_EQ(Atk(), 12.f);
    // At 1.5 seconds. Without the restart the first stack would have gone at 1.0.
    t.rig.Seconds(0.7f);
    EXPECT_EQ(stacks.currentStacks, 3) << "the wait began again at the fourth";
    // At 1.95 seconds, just past the loss due at 1.8. One stack goes at a time, not all three.
    t.rig.Seconds(0.45f);
    EXPECT_EQ(stacks.currentStacks, 2);
    EXPECT_EQ(Atk(), 8.f);
    // The last two losses fall due at 2.8 and 3.8, and this reaches 4.05.
    t.rig.Seconds(2.1f);
    EXPECT_EQ(stacks.currentStacks, 0);
    EXPECT_EQ(Atk(), 0.f);
    EXPECT_FALSE(look.activeSelf());
}

TEST_F(StatTalents, NearbyEnemiesHoldOneChangePerBoostSizedByTheCount) {
    // Placed before the talent starts, because the first count is taken at the start and checked
    // with no frame in between. The enemy at 9 lies outside the range of 3.
    for (float x : {1.f, -1.f, 0.f}) t.Enemy({x, 1.f});
    t.Enemy({9.f, 0.f});
    auto& nearby = t.Attach<EnemiesNearbyGlyphComponent>([](EnemiesNearbyGlyphComponent& c) {
        c.statBoosts = {{Stats::ATK, 2.f}, {Stats::DEF, 3.f}};
        c.maxDetectionNumber = 8;
        c.detectionRange = 3.f;
        c.detectTickInterval = 0.5f;
        c.layerMask = Engine::LayerMask::GetMask({"Enemy"});
    });
    EXPECT_EQ(nearby.countedObjects(), 3);
    EXPECT_EQ(Atk(), 6.f);
    EXPECT_EQ(t.stats().ChangeTotal(Stats::DEF), 9.f);
    // Leaves two enemies in range. The next tick comes within 0.5 seconds and replaces 6 with 2 x
    // 2.
    t.enemies[0].object->SetActive(false);
    t.rig.Seconds(0.6f);
    EXPECT_EQ(Atk(), 4.f) << "the old change taken back, the new one in place";
    // Two more ticks follow. If both starts kept their own change, attack would be 8.
    nearby.ApplyTalentEffect(1);
    t.rig.Seconds(1.1f);
    EXPECT_EQ(Atk(), 4.f) << "a second start counts once, with nothing left behind";
}

TEST_F(StatTalents, PermanentBoostsScaleWithTheLevelAndDefenceTurnsIntoAttackByTheDifference) {
    std::vector<std::pair<Stats, float>> percent, flat;
    // Both listeners come before the talents, since permanent boosts are announced during the
    // start.
    Engine::Connection a = t.hub().OnPermanentStatChangeApplied.Subscribe([&](Stats s, float v) { percent.emplace_back(s, v); });
    Engine::Connection b = t.hub().OnPermanentStatAdded.Subscribe([&](Stats s, float v) { flat.emplace_back(s, v); });
    // Started at level 3, so 5 is announced as 15.
    t.Attach<StatBoostGlyphComponent>([](StatBoostGlyphComponent& c) { c.statToBoost = {{Stats::CRIT, 5.f}}; }, 3);
    EXPECT_EQ(percent, (std::vector<std::pair<Stats, float>>{{Stats::CRIT, 15.f}}));
    auto& juggernaut = t.Attach<JuggernautGlyphComponent>([](JuggernautGlyphComponent& c) { c.defToAtkConversionRate = 50.f; });
    // Moves defence from 50 to 80 before the event, which carries no numbers: the talent reads the
    // stats when it hears of the level-up. 50 % of 80 is 40, and 25 was given already, so 15 is
    // added. The second event finds 40 again and announces nothing.
    t.stats().InitializeEntityStats(&t.playerTable, 2);
    t.rig.events().InvokeLevelUpEvent();
    t.rig.events().InvokeLevelUpEvent();
    EXPECT_EQ(flat, (std::vector<std::pair<Stats, float>>{{Stats::ATK, 25.f}, {Stats::ATK, 15.f}}))
        << "half of 50 at the start, then only what level 2's 80 adds, and nothing at a level-up that adds nothing";
    EXPECT_EQ(juggernaut.currentDefToAtk, 40.f);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
