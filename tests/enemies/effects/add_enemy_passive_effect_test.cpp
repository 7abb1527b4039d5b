/*
 * Starts one passive effect on an enemy with different categories and counts the events raised on
 * that enemy's combat hub. The same effect object is reused, with its category changed between
 * starts, so the counters add up over the whole test. Completion is counted separately, because it
 * is reported whether or not an event was raised.
 */
#include "enemies/effects/add_enemy_passive_effect.h"

#include "effect_fixture.h"
#include "support/log_capture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::AddEnemyPassiveEffect;

class EnemyPassiveTest : public EffectFixture {};

TEST_F(EnemyPassiveTest, OnlyTheThreeBlessingCopiesRaiseAnything) {
    Enemies::Enemy& enemy = Spawn();
    int rifts = 0, arrows = 0;
    auto c1 = enemy.combatEvents->OnEnemyTwilightRiftActivated.Subscribe([&](const Combat::DamageParameters&) { ++rifts; });
    auto c2 = enemy.combatEvents->OnEnemyArtemisDescentActivated.Subscribe([&](const Combat::DamageParameters&, int n) { arrows += n; });
    AddEnemyPassiveEffect passive;
    int reports = 0;
    passive.category = Player::PassiveCategory::TwilightRift;
    passive.StartEffect(Data(enemy), [&] { ++reports; });
    passive.category = Player::PassiveCategory::ArtemisDescent;
    passive.arrowNum = 5;
    passive.StartEffect(Data(enemy), [&] { ++reports; });
    // This category raises neither event, so the rift and arrow counts stay as they were while the
    // reports go to 3.
    passive.category = Player::PassiveCategory::ChainQuake;
    passive.StartEffect(Data(enemy), [&] { ++reports; });
    EXPECT_EQ(rifts, 1);
    EXPECT_EQ(arrows, 5);
    EXPECT_EQ(reports, 3);

    LogCapture log;
    // An empty callback must be tolerated and leaves the count at 3. The user that is not an enemy
    // then brings it to 4, so the error path completes too.
    passive.StartEffect(Data(enemy), {});
    auto notEnemy = std::make_shared<Abilities::AbilityData>(player.object);
    passive.StartEffect(notEnemy, [&] { ++reports; });
    EXPECT_EQ(reports, 4);
    EXPECT_TRUE(log.Contains("User is not an enemy"));
}

}  // namespace
}  // namespace Duskreach::Testing
