// Wargod Bless and Iron Sentinel: stacks from hits, the full-stacks rewards, expiry and
// removal; Nearby Enemies: boosts by the count of enemies close by.
#include "set_effects/iron_sentinel.h"
#include "set_effects/nearby_enemies.h"
#include "set_effects/wargod_bless.h"

#include "combat/entity_stats.h"
#include "combat/health.h"
#include "gear/gear_set_stacking_buffs.h"
#include "set_effects/set_effects_library.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Combat::Stats;

// Exercises set effects that change the player's stats: two gather stacks from hits, and one
// follows how many enemies stand close by. The tests note the unboosted stats, let hits, moves and
// stepped time act on the installed component, and compare the stats with those first values.
// Strike raises the event for hits the player deals, HitPlayer sends damage into the player's
// health, and the nearby effect is given time for a detection pass before its boost is read. The
// starting values must be taken before an effect has changed anything, because the checks are
// relative to them.
TEST(StackingSetEffectsTest, WargodBlessAddsACopyPerStackThenTheFullBoostsAndLosesThemAllTogether) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({});
    // Comes before the ability runs, because buffs is a Gear type while the component it installs
    // belongs to the set effects.
    RegisterSetEffects(Engine::Json::object());
    Gear::GearSetStackingBuffs buffs;
    buffs.stackableStatBoost = {{Stats::ATK, 5.f}};
    buffs.fullStacksBoost = {{Stats::MAG, 7.f}, {Stats::ATK, 1.f}};
    buffs.stackDuration = 2.f;
    buffs.maxStacks = 3;
    buffs.ExecutePassiveAbility(*f.rig.object);
    auto* wargod = f.rig.object->GetComponentInChildren<GearWargodBlessComponent>();
    ASSERT_NE(wargod, nullptr) << "the stacking ability installs its component";
    Combat::EntityStats& stats = *f.playerStats();
    const float atk = stats.StatValue(Stats::ATK), mag = stats.StatValue(Stats::MAG);
    struct Step {
        float atk, mag;
        int stacks;
    };
    // Percent expected after each hit. The third reaches maxStacks, so ATK is 3 x 5 from the
    // stacks plus 1 from the full boost, 16 in all, and MAG gains its 7. The fourth adds nothing.
    const Step steps[] = {{5.f, 0.f, 1}, {10.f, 0.f, 2}, {16.f, 7.f, 3}, {16.f, 7.f, 3}};
    for (const Step& s : steps) {
        f.Strike(enemy, {});
        // Shorter than the 2 second duration, so the stacks last through the loop only because
        // hits restart the timer. That includes the fourth hit: without a restart, the stacks
        // would run out half a second after it.
        f.rig.Seconds(1.5f);
        // Stackable changes are percent of the base.
        EXPECT_NEAR(stats.StatValue(Stats::ATK), atk * (1.f + s.atk / 100.f), 1e-3f) << s.stacks;
        EXPECT_NEAR(stats.StatValue(Stats::MAG), mag * (1.f + s.mag / 100.f), 1e-3f) << s.stacks;
        EXPECT_EQ(wargod->currentStacks(), s.stacks);
    }
    // 1.5 + 0.6 = 2.1 seconds since the last hit, just past the duration.
    f.rig.Seconds(0.6f);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f) << "the stat sheet never times them out; the stack timer does";
    EXPECT_NEAR(stats.StatValue(Stats::MAG), mag, 1e-3f);
    EXPECT_EQ(wargod->currentStacks(), 0);

    // Two stacks, so that removal has a 10 percent boost to take back.
    f.Strike(enemy, {});
    f.Strike(enemy, {});
    wargod->RemoveEffect();
    f.rig.Frames(1);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f) << "removal takes the stacks back";
}

// A hit on the player from the enemy, as the enemies' attacks land.
void HitPlayer(Testing::SetEffectRig& f, Combat::EnemyEntity& from) {
    Combat::DamageResult result(from.entityStats.get(), f.playerStats(), 1, Combat::DamageType::Physical, false, false, false);
    // Unlike Strike, which raises the event for a damaged enemy, this goes through the player's
    // own health, because the sentinel stacks on damage taken.
    f.rig.character->health->TakeDamage(result);
}

TEST(StackingSetEffectsTest, IronSentinelMultipliesOneChangePerStatBuffsAtFullStacksBehindItsGateAndExpiresAtOnce) {
    // A stat listed twice keeps the later entry's change, so both lists behave alike.
    for (const auto& boosts : {std::vector<Combat::StatBoost>{{Stats::ATK, 5.f}}, std::vector<Combat::StatBoost>{{Stats::ATK, 2.f}, {Stats::ATK, 5.f}}}) {
        Testing::SetEffectRig f;
        auto& enemy = f.Enemy({});
        // Far more than hits of 1 can use up, so the player survives the whole run.
        f.rig.character->health->SetMaxHealth(1000000);
        f.rig.character->health->SetHealth(1000000);
        GearSetIronSentinel asset;
        asset.stackableStatBoost = boosts;
        asset.maxStacks = 3;
        asset.stackDuration = 2.f;
        asset.fullStacksCooldown = 3.f;
        asset.fullStacksBuff.hasBuffEffect = true;
        asset.fullStacksBuff.statBoosts = {{Stats::MAG, 20.f}};
        // Kept shorter than the waits between the later steps, so that a raised MAG can come only
        // from the hit just made.
        asset.fullStacksBuff.buffDuration = 0.1f;
        asset.ExecutePassiveAbility(*f.rig.object);
        auto* sentinel = f.rig.object->GetComponentInChildren<GearIronSentinelComponent>();
        ASSERT_NE(sentinel, nullptr);
        Combat::EntityStats& stats = *f.playerStats();
        const float atk = stats.StatValue(Stats::ATK), mag = stats.StatValue(Stats::MAG);
        const std::size_t lists = boosts.size();
        struct Step {
            float wait;  // before the hit
            float atk;   // percent after it
            int stacks;
            bool buffed;
        };
        // Traced from the first hit: the third hit, at 0 seconds, fills the stacks, grants the
        // buff and shuts the gate for 3 seconds. The hits at 0.2 and 1.7 find it shut. The one at
        // 3.2 finds it open and grants the buff again. No wait reaches the 2 second duration, so
        // the stacks stay at 3.
        const Step steps[] = {{0.f, 5.f, 1, false}, {0.f, 10.f, 2, false}, {0.f, 15.f, 3, true},
                              {0.2f, 15.f, 3, false}, {1.5f, 15.f, 3, false}, {1.5f, 15.f, 3, true}};
        for (const Step& s : steps) {
            f.rig.Seconds(s.wait);
            HitPlayer(f, enemy);
            EXPECT_NEAR(stats.StatValue(Stats::ATK), atk * (1.f + s.atk / 100.f), 1e-3f) << lists << " lists, stacks " << s.stacks;
            EXPECT_EQ(stats.StatValue(Stats::MAG) > mag + 1e-3f, s.buffed) << lists << " lists, after " << s.wait;
            EXPECT_EQ(sentinel->currentStacks(), s.stacks);
        }
        // 1.9 seconds after the last hit the stacks still hold; the next 0.2 takes them past 2
        // seconds.
        f.rig.Seconds(1.9f);
        EXPECT_NEAR(stats.StatValue(Stats::ATK), atk * 1.15f, 1e-3f) << "the stat sheet does not time the stacks out";
        f.rig.Seconds(0.2f);
        EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f) << "expiry takes the 15 back at once";
        EXPECT_EQ(sentinel->currentStacks(), 0);

        HitPlayer(f, enemy);
        sentinel->RemoveEffect();
        f.rig.Frames(1);
        EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f) << "removal takes the stacks back";
    }
}

// Adds the steps the nearby tests share. A test sets its threshold and mode on asset first and
// then calls Install, which fills in the rest; Boost has meaning only after that, as it divides by
// the ATK noted there.
struct NearbyRig : Testing::SetEffectRig {
    GearSetNearbyEnemies asset;
    GearNearbyEnemiesComponent* nearby = nullptr;
    float atk = 0.f;
    void Install() {
        asset.passiveName = "Colossal Force";
        asset.radius = 3.f;
        asset.statBoosts = {{Stats::ATK, 10.f}};
        // Read before the ability runs, so that it is the unboosted value.
        atk = playerStats()->StatValue(Stats::ATK);
        asset.ExecutePassiveAbility(*rig.object);
        nearby = rig.object->GetComponentInChildren<GearNearbyEnemiesComponent>();
    }
    // The ATK boost in percent, after a detection pass.
    float Boost() {
        rig.Seconds(0.25f);
        // With a base of 200, an ATK of 220 gives (1.1 - 1) x 100 = 10.
        return (playerStats()->StatValue(Stats::ATK) / atk - 1.f) * 100.f;
    }
};

TEST(StackingSetEffectsTest, NearbyEnemiesSwitchesItsBoostsAtTheThresholdCountingOnlyWithinTheRadius) {
    NearbyRig f;
    auto& a = f.Enemy({1.f, 0.f, 0.f});
    auto& b = f.Enemy({3.f, 0.f, 0.f});  // exactly at the radius
    f.Enemy({9.f, 0.f, 0.f});
    f.asset.enemiesNearby = 2;
    f.Install();
    ASSERT_NE(f.nearby, nullptr);
    EXPECT_EQ(f.nearby->PassiveIdentifier(), "Colossal Force");
    EXPECT_NEAR(f.Boost(), 0.f, 1e-3f) << "an enemy at the radius is not near";
    // The displayed number is the count of near enemies, here the one at 1, and it shows even
    // while the boost is off.
    EXPECT_EQ(f.nearby->GetPassiveDisplayable(), 1.f);
    b.object().SetPosition({2.9f, 0.f, 0.f});
    EXPECT_NEAR(f.Boost(), 10.f, 1e-3f) << "on at the second enemy";
    // A further pass with the same count must not add the boost again, which would read about 20.
    EXPECT_NEAR(f.Boost(), 10.f, 1e-3f) << "and only once";
    a.object().SetPosition({5.f, 0.f, 0.f});
    EXPECT_NEAR(f.Boost(), 0.f, 1e-3f) << "off below";
    // One enemy on the player's own spot and one off along the other axis: both count as near.
    b.object().SetPosition({0.f, 0.f, 0.f});
    a.object().SetPosition({0.f, 1.f, 0.f});
    EXPECT_NEAR(f.Boost(), 10.f, 1e-3f);
    // Two enemies are still near, so the count alone would keep the boost on.
    f.nearby->RemoveEffect();
    f.rig.Frames(1);
    EXPECT_NEAR(f.Boost(), 0.f, 1e-3f) << "removal takes the boost back";
}

TEST(StackingSetEffectsTest, NearbyEnemiesBelowTheThresholdIsOnWithNoneNearButOffInAClearedRoom) {
    NearbyRig f;
    auto& far = f.Enemy({9.f, 0.f, 0.f});
    f.asset.enemiesNearby = 1;
    // Turns the comparison round: the boost is on while the count is at or below enemiesNearby.
    // With a threshold of 1, none and one near give it, and two do not.
    f.asset.increasingCount = false;
    f.Install();
    EXPECT_NEAR(f.Boost(), 10.f, 1e-3f) << "none near while one lives elsewhere";
    auto& a = f.Enemy({1.f, 0.f, 0.f});
    auto& b = f.Enemy({0.f, 1.f, 0.f});
    EXPECT_NEAR(f.Boost(), 0.f, 1e-3f) << "two near is above the threshold";
    // An inactive enemy leaves the count, which falls from two to one and so back to the
    // threshold.
    b.object().SetActive(false);
    EXPECT_NEAR(f.Boost(), 10.f, 1e-3f);
    a.object().SetActive(false);
    far.object().SetActive(false);
    // None near is also below the threshold, so a count of 0 has two outcomes: on while an enemy
    // is active somewhere, off when none is left.
    EXPECT_NEAR(f.Boost(), 0.f, 1e-3f) << "a cleared room takes it off";
}

TEST(StackingSetEffectsTest, NearbyEnemiesScaledBoostsFollowTheCountDownToZeroAndADeathFreezesThem) {
    NearbyRig f;
    std::vector<Testing::EnemyStandIn*> near;
    for (int i = 0; i < 3; ++i) near.push_back(&f.Enemy({0.5f * static_cast<float>(i), 0.f, 0.f}));
    // In this mode the boost is the count times the 10 percent: three near give 30.
    f.asset.stackable = true;
    f.Install();
    EXPECT_NEAR(f.Boost(), 30.f, 1e-3f);
    EXPECT_EQ(f.nearby->GetPassiveDisplayable(), 3.f);
    near[2]->object().SetActive(false);
    EXPECT_NEAR(f.Boost(), 20.f, 1e-3f) << "one change per stat, replaced";
    // From here until the revive event the count stands still, so the enemy switched off below
    // does not lower the boost.
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterDeath);
    near[1]->object().SetActive(false);
    EXPECT_NEAR(f.Boost(), 20.f, 1e-3f) << "no counting while dead";
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
    // The pass after the revive counts afresh and finds a single enemy left, hence 10.
    EXPECT_NEAR(f.Boost(), 10.f, 1e-3f);
    near[0]->object().SetActive(false);
    EXPECT_NEAR(f.Boost(), 0.f, 1e-3f) << "a cleared room brings the boost to 0";
    EXPECT_EQ(f.nearby->GetPassiveDisplayable(), 0.f);
}

}  // namespace
}  // namespace Duskreach::SetEffects
