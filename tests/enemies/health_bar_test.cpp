/*
 * Checks when an enemy's health bar appears and what its two strips and level text show. Tests
 * hurt, heal or shield a spawned enemy through its health component or combat events and then read
 * the bar, which follows those events without being told directly. Two game settings can hide the
 * bar or its level.
 */
#include "enemies/health_bar.h"

#include "enemy_fixture.h"
#include "combat/heal_type.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/settings_type.h"

#include <fmt/format.h>

namespace Duskreach::Testing {
namespace {

using Enemies::HealthBar;

class HealthBarTest : public EnemyFixture {
public:
    HealthBarTest() { Foundation::GameSettings::Instance(); }

    static HealthBar& Bar(Enemies::Enemy& e) { return *e.healthBar; }
    // Fills in the damage amount alone and goes through TakeDamage, so the bar hears of it as it
    // would of a real hit.
    static void Hit(Enemies::Enemy& e, int damage) {
        Combat::DamageResult hit;
        hit.damageAmount = damage;
        e.health->TakeDamage(hit);
    }
};

TEST_F(HealthBarTest, AHitShowsTheBarWithTheShareLeftAndTheLevelAHealMovesIt) {
    Enemies::Enemy& e = Spawn();
    HealthBar& bar = Bar(e);
    EXPECT_FALSE(bar.shown()) << "at full health";
    Hit(e, 40);
    ASSERT_TRUE(bar.shown());
    EXPECT_FLOAT_EQ(bar.healthScale(), e.health->GetHealthPercent());
    EXPECT_EQ(bar.levelText(), fmt::format("Lv {}", e.Level));
    EXPECT_TRUE(bar.levelShown());
    const float hurt = bar.healthScale();
    e.health->Heal(20.f, Combat::HealType::HealFromAbility);
    EXPECT_GT(bar.healthScale(), hurt);
    EXPECT_FLOAT_EQ(bar.healthScale(), e.health->GetHealthPercent());
    EXPECT_TRUE(bar.shown());
}

TEST_F(HealthBarTest, AShieldOnAnUnhurtEnemyShowsTheBarAndItsStripFollowsTheShieldLeft) {
    Enemies::Enemy& e = Spawn();
    HealthBar& bar = Bar(e);
    e.combatEvents->InvokeShieldRaisedEvent(40);
    ASSERT_TRUE(bar.shown());
    EXPECT_FLOAT_EQ(bar.shieldScale(), -1.f);
    // Taken by the shield: the hit reports full health and the bar stays as it was.
    Hit(e, 30);
    // 10 of 40 is left, a quarter. The sign stays negative because the strip's scale runs from -1
    // when full towards 0.
    EXPECT_FLOAT_EQ(bar.shieldScale(), -0.25f);
    EXPECT_FLOAT_EQ(bar.healthScale(), 1.f);
    // A second raise measures the strip by the new shield.
    e.combatEvents->InvokeShieldRaisedEvent(20);
    EXPECT_FLOAT_EQ(bar.shieldScale(), -1.f);
}

TEST_F(HealthBarTest, AHitFullyTakenByAShieldLeavesAHiddenBarHiddenAndDeathHidesIt) {
    Enemies::Enemy& e = Spawn();
    HealthBar& bar = Bar(e);
    // A default result stands for a hit the shield took whole: no health is lost, so nothing
    // brings the bar up.
    e.health->TakeDamage({});
    EXPECT_FALSE(bar.shown());
    Hit(e, 1000);
    EXPECT_FALSE(bar.shown()) << "dead";
}

TEST_F(HealthBarTest, TheSettingsHideTheBarOrItsLevel) {
    Enemies::Enemy& e = Spawn();
    auto& settings = Foundation::GameSettings::Instance();
    // The settings are one shared instance that outlives the test, so both switches are turned
    // back on before it ends; left off, they would carry over into later tests.
    settings.ToggleSetting(Foundation::SettingsType::ShowEnemyLv, false);
    Hit(e, 10);
    EXPECT_TRUE(Bar(e).shown());
    EXPECT_FALSE(Bar(e).levelShown());
    settings.ToggleSetting(Foundation::SettingsType::ShowEnemyLv, true);
    settings.ToggleSetting(Foundation::SettingsType::ShowEnemyHpBar, false);
    Enemies::Enemy& other = Spawn();
    Hit(other, 10);
    EXPECT_FALSE(Bar(other).shown());
    settings.ToggleSetting(Foundation::SettingsType::ShowEnemyHpBar, true);
}

}  // namespace
}  // namespace Duskreach::Testing
