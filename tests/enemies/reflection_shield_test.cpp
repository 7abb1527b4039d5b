/*
 * These tests raise the shield through its effect, land hits on the enemy's health and read the
 * loss on the attacker's side. Time is moved on by hand between the hits, so each check falls
 * clearly before or after the end of the two seconds the shield lasts.
 */
#include "enemies/reflection_shield.h"

#include "enemies/apply_reflection_shield_effect.h"
#include "effects/effect_fixture.h"
#include "foundation/shared/damage_result.h"

namespace Duskreach::Testing {
namespace {

using Enemies::ApplyReflectionShieldEffect;
using Enemies::EnemyReflectionShield;

TEST(ReflectionShieldAmountTest, TheShareRoundsHalfToEven) {
    struct Case {
        int damage;
        int reflected;
    };
    // At 30 percent, 5 gives 1.5 and 15 gives 4.5, which go to the even 2 and 4. Rounding halves
    // up would turn the last into 5, and cutting off the fraction would turn 5 into 1.
    for (const Case c : {Case{30, 9}, Case{8, 2}, Case{5, 2}, Case{15, 4}})
        EXPECT_EQ(EnemyReflectionShield::ReflectedAmount(30.f, c.damage), c.reflected) << c.damage;
}

class ReflectionShieldTest : public EffectFixture {
public:
    ApplyReflectionShieldEffect shield = [] {
        ApplyReflectionShieldEffect s;
        s.reflectionShieldDuration = 2.f;
        s.reflectDamageTaken = true;
        s.damageReflectedPercent = 30.f;
        return s;
    }();

    // The caster is whoever the reflected share may go back to, so tests vary it along with the
    // damage type.
    void Hit(Enemies::Enemy& enemy, Combat::EntityStats* caster, int damage, Combat::DamageType type = Combat::DamageType::Physical) {
        auto* health = enemy.object().GetComponent<Combat::Health>();
        health->TakeDamage(Combat::DamageResult(caster, enemy.object().GetComponent<Combat::EntityStats>(), damage, type, false,
                                                false, false));
    }
};

TEST_F(ReflectionShieldTest, SendsAShareOfThePlayersHitBackWhileUp) {
    Enemies::Enemy& enemy = Spawn();
    // Enough health that the hits of 30 cannot kill the enemy and end the test early.
    enemy.object().GetComponent<Combat::Health>()->SetCurrentHp(100000);
    shield.StartEffect(Data(enemy), {});
    const int before = player.health->GetCurrentHp();
    Hit(enemy, player.stats, 30);
    EXPECT_EQ(player.health->GetCurrentHp(), before - 9);
    Seconds(2.1f);
    Hit(enemy, player.stats, 30);
    EXPECT_EQ(player.health->GetCurrentHp(), before - 9) << "the shield is down after its duration";
}

TEST_F(ReflectionShieldTest, ReflectsOnlyItsTypesAndOnlyHitsOfThePlayer) {
    Enemies::Enemy& enemy = Spawn();
    enemy.object().GetComponent<Combat::Health>()->SetCurrentHp(100000);
    // Set before StartEffect, so the shield is raised with this list.
    shield.reflectedDamageTypes = {Combat::DamageType::Magical};
    shield.StartEffect(Data(enemy), {});
    const int before = player.health->GetCurrentHp();
    Hit(enemy, player.stats, 30, Combat::DamageType::Physical);
    EXPECT_EQ(player.health->GetCurrentHp(), before);
    Hit(enemy, player.stats, 30, Combat::DamageType::Magical);
    EXPECT_EQ(player.health->GetCurrentHp(), before - 9);

    // The hit repeats the one just reflected in damage and type, so only the caster can account
    // for the stranger losing nothing.
    FightingEntity other = MakeFightingEntity(world, {.table = &playerTable, .hitPoints = 1000, .name = "Stranger"});
    Hit(enemy, other.stats, 30, Combat::DamageType::Magical);
    EXPECT_EQ(other.health->GetCurrentHp(), 1000);
}

TEST_F(ReflectionShieldTest, ASecondRaiseKeepsTheShieldUpForItsFullDuration) {
    Enemies::Enemy& enemy = Spawn();
    shield.StartEffect(Data(enemy), {});
    auto* component = enemy.object().GetComponentInChildren<EnemyReflectionShield>();
    ASSERT_NE(component, nullptr);
    Seconds(1.f);
    shield.StartEffect(Data(enemy), {});
    // Now 2.5 s after the first raise and 1.5 s after the second: the first duration alone would
    // have ended at 2 s. The next wait reaches 2.1 s after the second raise.
    Seconds(1.5f);
    EXPECT_TRUE(component->IsReflectionShieldActive());
    ASSERT_TRUE(component->visualEffect);
    EXPECT_TRUE(component->visualEffect->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(component->IsReflectionShieldActive());
    EXPECT_FALSE(component->visualEffect->activeSelf());
}

}  // namespace
}  // namespace Duskreach::Testing
