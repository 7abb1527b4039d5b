// Drains and multipliers: the mana part of a drain goes through the recover multiplier, and a
// multiplier talent with no character logs and changes nothing.
#include "talents/sustain/draining_glyph_component.h"
#include "talents/sustain/recover_boost_glyph_component.h"
#include "talents/stats/mp_threshold_stat_boost_glyph_component.h"

#include "../talent_rig.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

// Checks how recovery multipliers and mana thresholds react to drains, heals and mana events, with
// a new rig in each test. A drain's share of a hit splits into two paths: mana passes through the
// player's recover multiplier, while health comes back as plain life steal. Amounts are read right
// after each call, so cooldowns never run out in between.
TEST(RecoveryTalents, TheDrainsManaIsMultipliedLikeEveryGainAndItsLifeIsStolen) {
    Testing::TalentRig t;
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
    t.Attach<RecoverBoostGlyphComponent>([](RecoverBoostGlyphComponent& c) {
        c.mpRecoverBoost = true;
        c.mpRecoverBoostPercentage = 1.f;
    });
    t.Attach<DrainingGlyphComponent>([](DrainingGlyphComponent& c) {
        c.hpDrain = c.mpDrain = true;
        c.damageDrainPercentage = 25.f;
        // Takes chance out of the test, so the cooldown and the damage type alone decide.
        c.activationChance = 100.f;
        c.effectCooldown = 1.f;
    });
    t.rig.mana().ConsumeMana(90);
    t.health().SetCurrentHp(500);
    // This hit must not spend the cooldown either, or the next one would recover nothing.
    t.DealHit(enemy, 20, Combat::DamageType::Magical);
    EXPECT_EQ(t.rig.mana().GetCurrentMp(), 10) << "another type";
    t.DealHit(enemy, 20);
    EXPECT_EQ(t.rig.mana().GetCurrentMp(), 20) << "5 doubled by the multiplier of 1 + 1";
    EXPECT_EQ(t.health().GetCurrentHp(), 505);
    t.DealHit(enemy, 20);
    EXPECT_EQ(t.health().GetCurrentHp(), 505) << "cooldown";
}

TEST(RecoveryTalents, AMultiplierWithNoCharacterAboveLogsAndChangesNothing) {
    Testing::TalentRig t;
    Testing::LogCapture log;
    // Created at the root of the world, with no character above it, though the rig's player exists
    // in the same world.
    auto& loose = t.rig.world.CreateObject("Loose").AddComponent<RecoverBoostGlyphComponent>();
    loose.healBoost = true;
    loose.healBoostPercentage = 5.f;
    loose.ApplyTalentEffect(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Character not found"));
    // Low health leaves room for a boosted heal to show: a multiplier that had reached this player
    // would end above 20.
    t.health().SetCurrentHp(10);
    t.health().Heal(10.f, Combat::HealType::None);
    EXPECT_EQ(t.health().GetCurrentHp(), 20);
}

TEST(RecoveryTalents, ARegenerationTickMovesTheManaSwitchButNotTheSteps) {
    Testing::TalentRig t;
    auto& boost = t.Attach<MpThresholdStatBoostGlyphComponent>([](MpThresholdStatBoostGlyphComponent& c) {
        c.statsToBoost = {{Combat::Stats::ATK, 3.f}};
        c.onMpDecrease = c.switchIncrease = c.stackIncrease = true;
        c.mpThresholdPercentage = 50.f;
        c.mpStackMultiple = 10.f;
    });
    // The last argument marks this as a regeneration tick. 20 % is under 50 %, so the switch turns
    // on, while the steps stay at 0.
    t.rig.events().InvokeManaChangedEvent(20, 1, 0.2f, false);
    EXPECT_TRUE(boost.isBuffApplied());
    EXPECT_EQ(boost.currentStacks(), 0);
    // The same mana and share, now as a real change: (50 - 20) / 10 gives 3 steps of 3 attack on
    // top of the switch's 3. The player's own mana is untouched, so the talent goes by the event's
    // numbers.
    t.rig.events().InvokeManaChangedEvent(20, -10, 0.2f, true);
    EXPECT_EQ(boost.currentStacks(), 3);
    EXPECT_EQ(t.stats().ChangeTotal(Combat::Stats::ATK), 3.f + 9.f);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
