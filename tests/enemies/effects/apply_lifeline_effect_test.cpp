/*
 * Follows a shield that is looked at on a fixed half-second beat and, if any of it is left once
 * its duration is over, becomes hit points. Mark sets the zero of the clock just before
 * StartEffect, and the hub's events supply the end time and the number of shield falls. One test
 * lets the shield last, the other breaks it midway.
 */
#include "enemies/effects/apply_lifeline_effect.h"

#include "effect_fixture.h"
#include "foundation/shared/damage_result.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyLifelineEffect;

class LifelineTest : public EffectFixture {
public:
    ApplyLifelineEffect lifeline = [] {
        ApplyLifelineEffect l;
        l.baseShield = 40;
        l.shieldToHpConversion = 50.f;
        l.shieldDuration = 1.2f;
        l.enemyAction = Enemies::EnemyAction::SpellC;
        return l;
    }();
};

TEST_F(LifelineTest, ChecksEveryHalfSecondAndTurnsTheShieldLeftIntoHitPoints) {
    Enemies::Enemy& enemy = Spawn();
    auto* health = enemy.object().GetComponent<Combat::Health>();
    health->SetMaxHealth(1000);
    health->SetCurrentHp(500);
    // A negative start value means the end event has not been seen yet.
    float endedAt = -1.f;
    int falls = 0;
    auto c1 = enemy.combatEvents->OnEnemyActionDurationEnded.Subscribe([&](Enemies::EnemyAction) { endedAt = Now(); });
    auto c2 = enemy.combatEvents->OnShieldFallen.Subscribe([&] { ++falls; });
    Mark();
    lifeline.StartEffect(Data(enemy), {});
    EXPECT_EQ(health->GetCurrentShield(), 40);
    // The duration of 1.2 s has already passed here, but the checks come at 0.5, 1.0 and 1.5 s, so
    // the end is noticed only at 1.5 s.
    Seconds(1.4f);
    EXPECT_LT(endedAt, 0.f) << "still running after the check at 1.0 s";
    Seconds(0.2f);
    EXPECT_NEAR(endedAt, 1.5f, kFrame * 1.5f);
    // Half of the 40 shield points left is 20, which lifts 500 to 520.
    EXPECT_EQ(health->GetCurrentHp(), 520);
    EXPECT_EQ(falls, 1);
}

TEST_F(LifelineTest, ABrokenShieldEndsItAtTheNextCheckWithoutAHeal) {
    Enemies::Enemy& enemy = Spawn();
    auto* health = enemy.object().GetComponent<Combat::Health>();
    health->SetMaxHealth(1000);
    health->SetCurrentHp(500);
    float endedAt = -1.f;
    int falls = 0;
    auto c1 = enemy.combatEvents->OnEnemyActionDurationEnded.Subscribe([&](Enemies::EnemyAction) { endedAt = Now(); });
    auto c2 = enemy.combatEvents->OnShieldFallen.Subscribe([&] { ++falls; });
    Mark();
    lifeline.StartEffect(Data(enemy), {});
    Seconds(0.7f);
    // The hit of 40 equals the whole shield and comes at 0.7 s, between two checks, so the effect
    // ends at 1.0 s.
    health->TakeDamage(Combat::DamageResult(player.stats, health->object().GetComponent<Combat::EntityStats>(), 40,
                                            Combat::DamageType::Physical, false, false, false));
    ASSERT_EQ(health->GetCurrentShield(), 0);
    const int hp = health->GetCurrentHp();
    // Both baselines are taken after the break, so the last two checks show that the effect's own
    // ending adds neither a heal nor another fall event.
    const int fallsOfTheBreak = falls;
    Seconds(0.5f);
    EXPECT_NEAR(endedAt, 1.f, kFrame * 1.5f);
    EXPECT_EQ(health->GetCurrentHp(), hp);
    EXPECT_EQ(falls, fallsOfTheBreak);
}

}  // namespace
}  // namespace Duskreach::Testing
