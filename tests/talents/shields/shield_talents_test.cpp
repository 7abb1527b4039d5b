// Shields raised by hits, charges and overflow heals, and how they end.
#include "talents/shields/hp_and_mp_overflow_glyph_component.h"
#include "talents/shields/raise_shield_glyph_component.h"
#include "talents/shields/titan_guard_glyph_component.h"

#include "../talent_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::DamageType;

// Raises shields by hitting or healing the player and follows them until they are spent, expire or
// decay. Each test attaches one talent with its own numbers, feeds it through the player's health,
// and reads the current shield after stepping time. A hit meets the standing shield before the
// talent's answer shows, so the order of hits matters. Hit points are 1000, so 10 % of health is
// 100.
struct ShieldTalents : ::testing::Test {
    Testing::TalentRig t;
    Testing::FightingEntity& enemy = t.Enemy({3.f, 0.f});
};

// With both flags on, the percentage for damage dealt wins: 5 + 50 % of 100 is 55, where the share
// for damage taken would give 15.
TEST_F(ShieldTalents, BothFlagsTakeTheDealtShareEvenForAHitTaken) {
    t.Attach<RaiseShieldGlyphComponent>([](RaiseShieldGlyphComponent& c) {
        c.onDamageDealt = c.onDamageTaken = true;
        c.percentOfDamageDealt = 50.f;
        c.percentOfDamageTaken = 10.f;
        c.flatShield = 5.f;
        c.damageTypes = {DamageType::Physical};
        c.shieldDuration = 2.f;
        c.effectCooldown = 1.f;
    });
    t.TakeHit(100, &enemy, DamageType::Magical);
    EXPECT_EQ(t.health().GetCurrentShield(), 0) << "a type not listed";
    t.TakeHit(100, &enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 55) << "5 + 50 % of the hit, the share chosen by the dealt flag";
    // No time has passed since the 55 was raised, so the cooldown of one second still runs and 100
    // wipes the shield out.
    t.TakeHit(100, &enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 0) << "the shield took the hit and the cooldown refused a new one";
}

TEST_F(ShieldTalents, ASpentShieldIsTakenBackWholeAndNeverBelowZero) {
    t.Attach<RaiseShieldGlyphComponent>([](RaiseShieldGlyphComponent& c) {
        c.onDamageTaken = true;
        c.percentOfDamageTaken = 50.f;
        c.damageTypes = {DamageType::Physical};
        // Shorter than the cooldown of 5, so the shield expires with no second one able to replace
        // it.
        c.shieldDuration = 1.f;
        c.effectCooldown = 5.f;
    });
    t.TakeHit(80, &enemy);
    ASSERT_EQ(t.health().GetCurrentShield(), 40);
    t.TakeHit(30, &enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 10);
    // The end of the duration takes back the 40 that was granted, though only 10 is left. The
    // result stops at 0 instead of falling to -30.
    t.rig.Seconds(1.1f);
    EXPECT_EQ(t.health().GetCurrentShield(), 0);
}

TEST_F(ShieldTalents, TitanGuardChargesOutsideItsCooldownOnly) {
    auto& guard = t.Attach<TitanGuardGlyphComponent>([](TitanGuardGlyphComponent& c) {
        c.damageTypes = {DamageType::Physical};
        c.damageThreshold = 100;
        c.percentHpShieldAmount = 10.f;
        c.flatShieldAmount = 0.5f;
        c.effectCooldown = 1.f;
        // Later than anything this test steps through, so decay cannot blur the amounts.
        c.shieldStartDecay = 10.f;
        c.shieldDecayDuration = 1.f;
    });
    t.TakeHit(60, &enemy);
    EXPECT_EQ(guard.currentCharge, 60);
    EXPECT_EQ(guard.GetPassiveDisplayable(), 60.f);
    // 60 + 60 passes the threshold of 100. The charge goes back to 0, and the 20 above the
    // threshold is not carried over.
    t.TakeHit(60, &enemy);
    EXPECT_EQ(guard.currentCharge, 0);
    EXPECT_EQ(t.health().GetCurrentShield(), 100) << "round(10 % of 1000 + 0.5), rounded once, ties to even";
    t.TakeHit(60, &enemy);
    EXPECT_EQ(guard.currentCharge, 0) << "hits during the cooldown add nothing";
    t.rig.Seconds(1.2f);
    // The shield still has 40 after the last hit and absorbs this one whole, yet the full 30 is
    // added: the charge counts the hit, not the health lost.
    t.TakeHit(30, &enemy);
    EXPECT_EQ(guard.currentCharge, 30);
}

TEST_F(ShieldTalents, AThresholdOfZeroFiresOnEveryHitAndTheShieldDecaysAway) {
    // No damageThreshold is set here, so a hit of 1 is already enough to fire.
    t.Attach<TitanGuardGlyphComponent>([](TitanGuardGlyphComponent& c) {
        c.damageTypes = {DamageType::Physical};
        c.flatShieldAmount = 40.f;
        c.shieldStartDecay = 0.5f;
        c.shieldDecayDuration = 1.f;
    });
    // Declared ahead of the connection, so the counter outlives the handler that refers to it.
    int fallen = 0;
    Engine::Connection counting = t.hub().OnShieldFallen.Subscribe([&] { ++fallen; });
    t.TakeHit(1, &enemy);
    EXPECT_EQ(t.health().GetCurrentShield(), 40);
    t.rig.Seconds(0.4f);
    EXPECT_EQ(t.health().GetCurrentShield(), 40) << "the decay waits";
    // One second after the hit: 0.5 of waiting, then half of the decay. An even decay would leave
    // about 20, and the wide bounds allow for frame steps.
    t.rig.Seconds(0.6f);
    const int halfway = t.health().GetCurrentShield();
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 35);
    // At 1.7 seconds the decay, due to end at 1.5, is over. Reaching 0 is announced a single time,
    // not on each frame after it.
    t.rig.Seconds(0.7f);
    EXPECT_EQ(t.health().GetCurrentShield(), 0);
    EXPECT_EQ(fallen, 1);
}

TEST_F(ShieldTalents, OverflowCountsOnlyHealsThatEndAtFullAndRestartsTheDecayFromTheNewTotal) {
    t.Attach<HpAndMpOverflowGlyphComponent>([](HpAndMpOverflowGlyphComponent& c) {
        c.hpOverflow = true;
        c.exludePickUpHealing = true;
        c.percentToConvert = 50.f;
        c.shieldStartDecay = 1.f;
        c.shieldDecayDuration = 1.f;
    });
    t.health().SetCurrentHp(900);
    t.health().Heal(50.f, Combat::HealType::None);
    EXPECT_EQ(t.health().GetCurrentShield(), 0) << "below full: nothing, whatever was wasted";
    // This heal does reach full, from 950, so the pickup type alone keeps it from giving a shield.
    t.health().Heal(80.f, Combat::HealType::HealFromPickup);
    EXPECT_EQ(t.health().GetCurrentShield(), 0) << "pickup heals are left out";
    // Health is already full, so nothing is gained, and still 50 % of the whole 80 becomes shield.
    t.health().Heal(80.f, Combat::HealType::None);
    EXPECT_EQ(t.health().GetCurrentShield(), 40) << "half of the announced heal";
    t.rig.Seconds(1.5f);
    const int left = t.health().GetCurrentShield();
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 40);
    // Adds half of 40 to what the decay has left and starts the wait of one second anew. The first
    // routine would have been done 0.5 seconds from here.
    t.health().Heal(40.f, Combat::HealType::None);
    EXPECT_EQ(t.health().GetCurrentShield(), left + 20);
    t.rig.Seconds(0.9f);
    EXPECT_EQ(t.health().GetCurrentShield(), left + 20) << "the new routine waits its start again";
    // 2.2 seconds after the second heal, past its wait and decay of one second each, so the joined
    // total is gone as one.
    t.rig.Seconds(1.3f);
    EXPECT_EQ(t.health().GetCurrentShield(), 0);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
