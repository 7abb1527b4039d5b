/*
 * Covers how an entity's hit points change: damage passes the dodge checks, then the shield, then
 * the hit points with their one-time rescue, while heals, life steal and regeneration bring them
 * back. The entity's event hub links the parts, and the fixture writes its events into one ordered
 * log, so many tests check both the resulting number and the sequence of events. Expected values
 * follow rounding to the nearest whole number with halves going to the even one. Damage over time
 * halves healing and pauses the player's regeneration until the last such condition is gone.
 */
#include "combat/health.h"

#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// Records the hub events of a hit as text, in order.
struct HitLog {
    std::vector<std::string> events;
    void ShieldDamaged(int shield, int absorbed) { events.push_back("ShieldDamaged(" + std::to_string(shield) + "," + std::to_string(absorbed) + ")"); }
    void ShieldFallen() { events.push_back("ShieldFallen"); }
    // std::to_string prints six decimals, so the first four characters keep two of them: 0.8
    // becomes "0.80".
    void TakeDamage(float fraction, int hp, const DamageResult&) { events.push_back("TakeDamage(" + std::to_string(fraction).substr(0, 4) + "," + std::to_string(hp) + ")"); }
    void HpChanged(float, int hp) { events.push_back("HpChanged(" + std::to_string(hp) + ")"); }
    void Heal(float, int hp, int amount, HealType) { events.push_back("Heal(" + std::to_string(hp) + "," + std::to_string(amount) + ")"); }
    void Dodged(const DamageResult&, bool evasion) { events.push_back(evasion ? "Evaded" : "Parried"); }
    void Feedback(const std::string& text) { events.push_back("Text(" + text + ")"); }
};

class HealthTest : public ::testing::Test {
protected:
    void SetUp() override { Watch(e); }
    // Can be called for a further entity as well; its events then join the same log, without a
    // mark of whose they are.
    void Watch(FightingEntity& x) {
        listening += x.events->OnShieldDamaged.Subscribe(&log, &HitLog::ShieldDamaged);
        listening += x.events->OnShieldFallen.Subscribe(&log, &HitLog::ShieldFallen);
        listening += x.events->OnTakeDamage.Subscribe(&log, &HitLog::TakeDamage);
        listening += x.events->OnHpChanged.Subscribe(&log, &HitLog::HpChanged);
        listening += x.events->OnHeal.Subscribe(&log, &HitLog::Heal);
        listening += x.events->OnDamageDodged.Subscribe(&log, &HitLog::Dodged);
        listening += x.events->OnSpawnFeedbackText.Subscribe(&log, &HitLog::Feedback);
    }
    // Both entity pointers are null, so such a hit has no caster; a test that needs one builds its
    // DamageResult itself.
    static DamageResult Hit(int amount, DamageType type = DamageType::Physical) {
        return DamageResult(nullptr, nullptr, amount, type, false, false, false);
    }

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    FightingEntity e = MakeFightingEntity(world, {.table = &table, .hitPoints = 100});
    HitLog log;
    // Declared after the log and the entity, so it is destroyed before them and its handlers never
    // outlive the log they write to.
    Engine::Connections listening;
};

TEST_F(HealthTest, ShieldFirstThenHitPoints) {
    e.events->InvokeShieldRaisedEvent(30);
    // The shield absorbs 30 of the 50 and the other 20 reach the hit points, 100 to 80. The log
    // fixes the order: shield events first, then the damage, then the new total.
    e.health->TakeDamage(Hit(50));
    EXPECT_EQ(e.health->GetCurrentShield(), 0);
    EXPECT_EQ(e.health->GetCurrentHp(), 80);
    EXPECT_EQ(log.events, (std::vector<std::string>{"ShieldDamaged(0,30)", "ShieldFallen", "TakeDamage(0.80,80)", "HpChanged(80)"}));
    EXPECT_FALSE(e.health->IsDead());

    e.health->SetHealth(10);
    e.events->InvokeShieldRaisedEvent(30);
    // An overflow of 20 meets only 10 hit points, so the total stops at 0 instead of going to -10.
    e.health->TakeDamage(Hit(50));
    EXPECT_EQ(e.health->GetCurrentHp(), 0);
    EXPECT_TRUE(e.health->IsDead());
}

TEST_F(HealthTest, ShieldThatTakesTheWholeHitStillRaisesTakeDamage) {
    e.events->InvokeShieldRaisedEvent(30);
    e.health->TakeDamage(Hit(10));
    EXPECT_EQ(log.events, (std::vector<std::string>{"ShieldDamaged(20,10)", "TakeDamage(1.00,100)", "HpChanged(100)"}));
    // Takes away more than the 20 left on the shield.
    e.events->InvokeShieldRaisedEvent(-50);
    EXPECT_EQ(e.health->GetCurrentShield(), 0) << "never below 0";
}

TEST_F(HealthTest, GuardianAngelSavesOnceFromAboveItsThreshold) {
    e.health->SetGuardianAngel(20);
    // Would leave 15, under the threshold of 20, so the hit points stop at 20 and the angel is
    // used up. The following hit of 5 then goes through to 15.
    e.health->TakeDamage(Hit(85));
    EXPECT_EQ(e.health->GetCurrentHp(), 20);
    EXPECT_FALSE(e.health->GuardianAngelArmed());
    e.health->TakeDamage(Hit(5));
    EXPECT_EQ(e.health->GetCurrentHp(), 15);

    e.health->SetHealth(30);
    e.events->InvokeShieldRaisedEvent(10);
    // Has to be armed again, since the earlier rescue spent it.
    e.health->SetGuardianAngel(20);
    e.health->TakeDamage(Hit(25));  // the overflow of 15 would leave 15
    EXPECT_EQ(e.health->GetCurrentHp(), 20);

    e.health->SetHealth(100);
    // SetHealth comes first to restore the maximum of 100, then the current value alone is lowered
    // to start below the threshold.
    e.health->SetCurrentHp(10);
    e.health->SetGuardianAngel(20);
    e.health->TakeDamage(Hit(1));
    EXPECT_EQ(e.health->GetCurrentHp(), 9) << "below the threshold the angel must not heal";
    EXPECT_TRUE(e.health->GuardianAngelArmed());
}

TEST_F(HealthTest, NegativeHitDoesNotHeal) {
    e.health->SetCurrentHp(50);
    // Subtracting -40 unchecked would raise 50 to 90.
    e.health->TakeDamage(Hit(-40));
    EXPECT_EQ(e.health->GetCurrentHp(), 50);
}

TEST_F(HealthTest, HealsRoundTiesToEvenAndAreHalvedUnderDamageOverTime) {
    struct Case { float amount; float boost; ConditionType condition; int healed; };
    // The boost applies before the halving and the rounding comes last: 11 × 1.5 / 2 is 8.25,
    // giving 8. The halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and without a
    // condition 7 stays 7.
    for (Case c : {Case{11, 1.5f, ConditionType::Poison, 8}, Case{5, 1, ConditionType::Burn, 2},
                   Case{7, 1, ConditionType::Burn, 4}, Case{7, 1, ConditionType::None, 7}}) {
        // A new world and entity for each case, so that boosts and conditions do not add up from
        // one to the next.
        Engine::World w;
        FightingEntity x = MakeFightingEntity(w, {.table = &table, .hitPoints = 100});
        x.health->SetCurrentHp(10);
        // The boost is added to a base of 1, so a factor of 1.5 is passed as 0.5.
        x.health->AddHealBoost(c.boost - 1.f);
        if (c.condition == ConditionType::Burn) x.events->InvokeConditionAppliedEvent(c.condition, 0, 0, {}, nullptr);
        if (c.condition == ConditionType::Poison) x.events->InvokeConditionAppliedEvent(c.condition, 0, 1, {}, x.stats);
        x.health->Heal(c.amount, HealType::HealFromPickup);
        EXPECT_EQ(x.health->GetCurrentHp(), 10 + c.healed) << c.amount;
    }
    e.health->SetCurrentHp(95);
    log.events.clear();
    e.health->Heal(20, HealType::PotionHeal);
    EXPECT_EQ(e.health->GetCurrentHp(), 100);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Heal(100,20)", "HpChanged(100)"})) << "the event carries the whole amount";
}

TEST_F(HealthTest, HalvingLastsUntilTheLastDamageOverTimeEnds) {
    e.health->SetCurrentHp(10);
    e.events->InvokeConditionAppliedEvent(ConditionType::Poison, 0, 1, {}, e.stats);
    e.events->InvokeConditionAppliedEvent(ConditionType::Bleed, 0, 1, {}, e.stats);
    // Ending one of two conditions must not lift the halving, which a plain flag cleared on any
    // removal would do.
    e.dot->RemoveConditions(ConditionType::Bleed);
    EXPECT_TRUE(e.health->HealingReduced()) << "poison is still on";
    e.dot->RemoveConditions(ConditionType::Poison);
    EXPECT_FALSE(e.health->HealingReduced());
}

TEST_F(HealthTest, LifeStealIsHalvedButNotBoosted) {
    e.health->SetCurrentHp(10);
    // Would double an ordinary heal. Life steal of 9 must still give 9, taking 10 to 19, and not
    // 18.
    e.health->AddHealBoost(1.f);
    e.events->InvokeLifeStealEvent(9, 0.1f, Player::PassiveCategory::None);
    EXPECT_EQ(e.health->GetCurrentHp(), 19);
    e.events->InvokeConditionAppliedEvent(ConditionType::Burn, 0, 0, {}, nullptr);
    e.events->InvokeLifeStealEvent(9, 0.1f, Player::PassiveCategory::None);
    EXPECT_EQ(e.health->GetCurrentHp(), 23) << "rnd(4.5) = 4";
    EXPECT_EQ(log.events.back(), "HpChanged(23)");
}

TEST_F(HealthTest, ParryComesBeforeEveryOtherCheck) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .player = true});
    Watch(p);
    // A mastery of 100 makes the parry certain. The physical hit is logged as parried although the
    // player is also undamageable, so the parry is decided first; the magical hit is not parried
    // and meets the invincibility.
    p.characterEvents->InvokeParryMasteryGainedEvent(100.f);
    p.health->UnDamageable();
    p.health->TakeDamage(Hit(10));
    p.health->TakeDamage(Hit(10, DamageType::Magical));
    EXPECT_EQ(log.events, (std::vector<std::string>{"Parried", "Text(Invincible)"}));
    p.health->Damageable();
    // With invincibility off again, the dodging flag alone has to stop the next magical hit.
    p.character->dodging = true;
    p.health->TakeDamage(Hit(10, DamageType::Magical));
    EXPECT_EQ(log.events.back(), "Evaded");
    EXPECT_EQ(p.health->GetCurrentHp(), 100);
}

TEST_F(HealthTest, PlayerHitFromACasterIsReportedGameWide) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .player = true});
    int reports = 0;
    Engine::Connections listening;
    listening += Foundation::GameStaticEvents::OnCharacterDamaged.Subscribe([&](const DamageResult&, float hp, bool shielded) {
        ++reports;
        EXPECT_FLOAT_EQ(hp, 0.9f);
        EXPECT_FALSE(shielded);
    });
    // Has no caster and so goes unreported, but it lowers the hit points to 90 of 100. That is the
    // 0.9 the handler expects when the second hit, of amount 0, is reported.
    p.health->TakeDamage(Hit(10));
    p.health->TakeDamage(DamageResult(e.stats, p.stats, 0, DamageType::Physical, false, false, false));
    // The event is static and outlives this test, so the handler is dropped before the local
    // counter it refers to goes out of scope.
    listening.Clear();
    EXPECT_EQ(reports, 1) << "only a hit with a caster";
}

TEST_F(HealthTest, RevivalHealsHalfTheMaximumThroughHeal) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .hitPoints = 101, .player = true});
    p.health->TakeDamage(Hit(200));
    ASSERT_TRUE(p.health->IsDead());
    p.health->Heal(10, HealType::None);
    EXPECT_EQ(p.health->GetCurrentHp(), 0) << "no heal for the dead";
    // Heal refuses the dead, as just shown, so the revival must end that state before its own
    // healing can count. Half of 101 is 50.5, which rounds to the even 50.
    p.health->CharacterRevived();
    EXPECT_EQ(p.health->GetCurrentHp(), 50) << "rnd(50.5)";
}

TEST_F(HealthTest, PlayerRegeneratesEverySecondAndPausesUnderDamageOverTime) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .hitPoints = 100, .player = true});
    p.health->SetHealthRegen(2.5f);  // rnd(2.5) = 2 per step
    p.health->SetCurrentHp(50);
    world.StepFrames(10, 0.1f);
    const int afterOneSecond = p.health->GetCurrentHp();
    EXPECT_EQ(afterOneSecond, 52);
    p.events->InvokeConditionAppliedEvent(ConditionType::Poison, 0, 1, {}, p.stats);
    p.events->InvokeConditionAppliedEvent(ConditionType::Bleed, 0, 1, {}, p.stats);
    // Poison remains after this, so regeneration has to stay paused even though one condition has
    // ended.
    p.dot->RemoveConditions(ConditionType::Bleed);
    const int hp = p.health->GetCurrentHp();
    world.StepFrames(30, 0.1f);
    // At most, not equal, because the poison may itself take hit points during these 3 s.
    EXPECT_LE(p.health->GetCurrentHp(), hp) << "poison still on: no regeneration";
    p.dot->RemoveConditions(ConditionType::Poison);
    const int before = p.health->GetCurrentHp();
    // Just over two seconds, enough for at least one full beat after the pause whatever its phase.
    world.StepFrames(21, 0.1f);
    EXPECT_GT(p.health->GetCurrentHp(), before);
}

TEST_F(HealthTest, AHeldBeatRegeneratesNothingAndARestartedOneStepsAFullSecondLater) {
    FightingEntity p = MakeFightingEntity(world, {.table = &table, .hitPoints = 100, .player = true});
    p.health->SetHealthRegen(2.f);
    p.health->SetCurrentHp(50);
    // Leaves the beat 0.3 s in, so a restart that merely resumed it would step after 0.7 s and
    // fail the check at 0.9 s.
    world.StepFrames(3, 0.1f);
    const int start = p.health->GetCurrentHp();
    p.health->HoldRegeneration();
    world.StepFrames(30, 0.1f);
    EXPECT_EQ(p.health->GetCurrentHp(), start) << "held";
    p.health->RestartRegeneration();
    EXPECT_EQ(p.health->GetCurrentHp(), start) << "no step at the restart itself";
    world.StepFrames(9, 0.1f);
    EXPECT_EQ(p.health->GetCurrentHp(), start);
    // Brings the time since the restart to 1.1 s, which holds exactly one step of 2.
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(p.health->GetCurrentHp(), start + 2) << "a second after the restart";
    // An enemy has no regeneration beat to start.
    FightingEntity enemy = MakeFightingEntity(world, {.table = &table, .hitPoints = 100});
    enemy.health->SetHealthRegen(5.f);
    enemy.health->SetCurrentHp(10);
    enemy.health->RestartRegeneration();
    // In 2.5 s a running beat would have stepped twice and added 10, so an unchanged 10 shows that
    // none runs.
    world.StepFrames(25, 0.1f);
    EXPECT_EQ(enemy.health->GetCurrentHp(), 10);
}

}  // namespace
}  // namespace Duskreach::Combat
