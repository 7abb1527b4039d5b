// Shadow Bastion and Verdant Embrace: damage taken turned into strikes around the player and
// heals.
#include "set_effects/shadow_bastion.h"
#include "set_effects/verdant_embrace.h"

#include "combat/entity_stats.h"
#include "set_effect_rig.h"
#include "set_effects/set_effect_hit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::SetEffects {
namespace {

// Hits the player and checks what two effects give back: strikes on enemies around the player, and
// healing. HitPlayer sends damage into the player's health, the installed component answers it,
// and the strikes appear in f.hits while the heals show in the health and the counters. One effect
// sums damage up to a threshold and strikes after a delay; the other answers single hits from
// enemies. Both rest between answers, so the tests step time to get past delays and cooldowns.
template <class C>
C* Installed(Testing::SetEffectRig& f) {
    return f.rig.object->GetComponentInChildren<C>();
}

void FullHealth(Testing::SetEffectRig& f) {
    f.rig.character->health->SetHealth(100000);
}

void HitPlayer(Testing::SetEffectRig& f, Combat::EntityStats* from, int amount) {
    // from may be null, which stands for damage without a caster.
    f.rig.character->health->TakeDamage(Combat::DamageResult(from, f.playerStats(), amount, Combat::DamageType::Physical, false, false, false));
}

TEST(StrikeBackSetEffectsTest, ShadowBastionFiresWhenTheGatheredDamageReachesItsThresholdAndStrikesUpToItsRangeInclusive) {
    Testing::SetEffectRig f;
    auto& at = f.Enemy({3.f, 0.f, 0.f});
    // With a range of 3, the enemy at exactly 3 is struck and this one, 0.01 further out, is not.
    auto& beyond = f.Enemy({0.f, 3.01f, 0.f});
    FullHealth(f);
    GearSetShadowBastion asset;
    asset.damageTakenThreshold = 100;
    asset.range = 3.f;
    asset.cooldown = 2.f;
    asset.effectDelay = 0.2f;
    asset.healPercent = 50.f;
    // Set to a type that must not show up in the hit: the effect picks physical or magical from
    // the player's stats.
    asset.damageParameters.damageType = Combat::DamageType::Burn;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* bastion = Installed<GearShadowBastionComponent>(f);
    ASSERT_NE(bastion, nullptr);
    Combat::EntityStats* enemy = at.entityStats.get();

    HitPlayer(f, enemy, 60);
    EXPECT_EQ(bastion->currentDamageTaken(), 60);
    // 60 + 50 = 110 passes the threshold of 100. The sum returns to 0, so the 10 left over are not
    // carried into the next round.
    HitPlayer(f, enemy, 50);
    EXPECT_EQ(bastion->currentDamageTaken(), 0) << "fired, and the sum starts again";
    f.rig.Seconds(0.1f);
    EXPECT_TRUE(f.hits.empty()) << "the strike waits for its visual";
    // Taken after both hits and before the strike lands, so that the heal is the one change
    // between the two readings.
    const int hpBefore = f.rig.character->health->GetCurrentHp();
    f.rig.Seconds(0.15f);
    ASSERT_EQ(f.hits.size(), 1u);
    EXPECT_EQ(f.hits[0].enemy, &at);
    EXPECT_EQ(f.hits[0].result.damageType, Combat::DamageType::Physical) << "ATK 200 over MAG 50, whatever the asset says";
    const int dealt = f.hits[0].result.damageAmount;
    // The heal is half the damage dealt and stops at full health, hence the cap of 100000.
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), std::min(100000, hpBefore + RoundHalfEven(dealt * 0.5)));
    EXPECT_GT(f.rig.character->health->GetCurrentHp(), hpBefore);
    // One strike has landed, so the first two counters are equal. The third is the amount healed,
    // and the fourth stays 0.
    EXPECT_EQ(bastion->GetPassiveData(), (Gear::GearSetCounters{dealt, dealt, RoundHalfEven(dealt * 0.5), 0}));

    HitPlayer(f, enemy, 250);
    f.rig.Seconds(0.5f);
    EXPECT_EQ(f.hits.size(), 1u) << "resting; the damage still gathers";
    EXPECT_EQ(bastion->currentDamageTaken(), 250);
    f.rig.Seconds(2.f);
    // The cooldown is over, but it takes another hit to fire: had the strike gone off by itself
    // during the wait, this 1 would remain in the sum instead of 0.
    HitPlayer(f, enemy, 1);
    EXPECT_EQ(bastion->currentDamageTaken(), 0);
    f.rig.Seconds(0.3f);
    // The 251 gathered would cover the threshold twice, yet they give a single strike.
    EXPECT_EQ(f.hits.size(), 2u) << "one strike";
    (void)beyond;
}

TEST(StrikeBackSetEffectsTest, ShadowBastionIsMagicalWhenAtkDoesNotExceedMag) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    // ATK and MAG are both 80, the tie that decides the type: physical needs ATK to be strictly
    // higher.
    const auto table = Testing::MakeLevelTable(
        {{Combat::Stats::HP, {1000}}, {Combat::Stats::ATK, {80}}, {Combat::Stats::MAG, {80}}, {Combat::Stats::XP_LVLUP, {100}}});
    f.playerStats()->InitializeEntityStats(&table, 1);
    FullHealth(f);
    GearSetShadowBastion asset;
    asset.damageTakenThreshold = 10;
    asset.effectDelay = 0.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    // A hit of exactly the threshold is enough to fire.
    HitPlayer(f, enemy.entityStats.get(), 10);
    f.rig.Frames(2);
    ASSERT_EQ(f.hits.size(), 1u);
    EXPECT_EQ(f.hits[0].result.damageType, Combat::DamageType::Magical);
}

TEST(StrikeBackSetEffectsTest, VerdantEmbraceAnswersOnlyEnemyHitsHealsWithNobodyNearAndLeavesItsAssetAlone) {
    Testing::SetEffectRig f;
    auto& attacker = f.Enemy({9.f, 0.f, 0.f});
    auto& stranger = f.Enemy({9.f, 9.f, 0.f});
    // The tag is what makes a caster count as an enemy. The stranger goes without it, and its hit
    // is ignored.
    f.BodyOf(attacker).object->SetTag("Enemy");
    FullHealth(f);
    GearSetVerdantEmbrace asset;
    // A certain trigger takes chance out of the test, so the caster and the cooldown alone decide.
    asset.triggerChance = 100.f;
    asset.cooldown = 1.f;
    asset.radius = 2.f;
    asset.percentHpRecover = 10.f;  // of ATK 200
    asset.damageParameters.damageType = Combat::DamageType::Burn;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* verdant = Installed<GearVerdantEmbraceComponent>(f);
    ASSERT_NE(verdant, nullptr);

    HitPlayer(f, nullptr, 10);
    HitPlayer(f, stranger.entityStats.get(), 10);
    EXPECT_EQ(verdant->healthRecovered(), 0) << "no caster, or one that is no enemy";
    HitPlayer(f, attacker.entityStats.get(), 10);
    // 10 percent of ATK 200 is 20. The attacker stands at 9, outside the radius of 2, so the
    // player heals and nobody is struck.
    EXPECT_EQ(verdant->healthRecovered(), 20) << "healed with nobody in reach";
    EXPECT_TRUE(f.hits.empty());
    HitPlayer(f, attacker.entityStats.get(), 10);
    EXPECT_EQ(verdant->healthRecovered(), 20) << "resting";
    f.rig.Seconds(1.1f);
    // Brings the attacker within reach, so the next answer both heals and strikes. The stranger
    // stays far off, which leaves one hit.
    f.BodyOf(attacker).object->SetPosition({1.f, 0.f, 0.f});
    HitPlayer(f, attacker.entityStats.get(), 10);
    EXPECT_EQ(verdant->healthRecovered(), 40) << "a chance of 100 answers every hit off cooldown";
    ASSERT_EQ(f.hits.size(), 1u);
    EXPECT_EQ(f.hits[0].result.damageType, Combat::DamageType::Physical);
    // The hit was physical although the asset says Burn, so the chosen type must not be written
    // back into the asset.
    EXPECT_EQ(asset.damageParameters.damageType, Combat::DamageType::Burn) << "the designer asset is never changed";
}

}  // namespace
}  // namespace Duskreach::SetEffects
