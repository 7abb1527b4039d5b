// Where the thorn zones stand and when they strike, the over-time ticks, and the titanic aura's
// missing-health steps.
#include "talents/damage/damage_overtime_glyph_component.h"
#include "talents/damage/thorned_siphon_zone.h"
#include "talents/damage/thorned_siphons_component.h"
#include "talents/damage/titanic_grasp_component.h"
#include "talents/talent_prefabs.h"

#include "../talent_rig.h"
#include "engine/assets/assets.h"
#include "support/code_assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Duskreach::Glyphs::Effects {
namespace {

// Drives three damage talents in a fresh rig per test: thorn zones, damage over time and the
// titanic aura. A test attaches or builds the component, places enemies at chosen points, sends
// hits or lets the rig's clock run, and then compares what the listeners collected with
// hand-worked numbers. The zone tests share one strike of base damage 10 and multiplier 1.
// Listeners must be subscribed before the hit that they are to count.
Combat::DamageParameters Strike10() {
    Combat::DamageParameters p;
    p.baseDamage = 10.f;
    p.multiplier = 1.f;
    return p;
}

struct DamageTalents : ::testing::Test {
    Testing::TalentRig t;
    // Counts through the reference, one per damage event, so the caller's variable has to live as
    // long as the enemy can still be hit. Callers read the count from it and not from the return
    // value.
    int EnemyHitsCounter(Testing::FightingEntity& enemy, int& into) {
        connections += enemy.events->OnTakeDamage.Subscribe([&into](float, int, const Combat::DamageResult&) { ++into; });
        return 0;
    }
    // Declared after the rig, so it is destroyed before the rig whose events it listens to.
    Engine::Connections connections;
};

TEST_F(DamageTalents, ZonesStandEvenlyAroundTheLastDirectionInWholeDegrees) {
    t.rig.controller().lastDirection = {1.f, 0.f};
    auto& thorns = t.Attach<ThornedSiphonsComponent>([](ThornedSiphonsComponent& c) { c.zoneRadius = 2.f; });
    // 4 divides 360 evenly and 7 does not. With 7 the integer step is 51 degrees, so the last zone
    // stands at 306 and leaves a gap of 54 to the first one.
    for (int zones : {4, 7}) {
        thorns.zonesNum = zones;
        const int step = 360 / zones;
        for (int i = 0; i < zones; ++i) {
            const float a = static_cast<float>(step * i) * std::numbers::pi_v<float> / 180.f;
            const Engine::Vec3 at = thorns.ZonePosition(i);
            EXPECT_NEAR(at.x, 2.f * std::cos(a), 1e-4f) << zones << " zones, zone " << i;
            EXPECT_NEAR(at.y, 2.f * std::sin(a), 1e-4f) << zones << " zones, zone " << i;
        }
    }
    // With four zones, zone 1 is a quarter turn from the x axis; a clockwise layout would put it
    // at y = -2.
    thorns.zonesNum = 4;
    EXPECT_NEAR(thorns.ZonePosition(1).y, 2.f, 1e-4f) << "counter-clockwise";
}

TEST_F(DamageTalents, AZoneStrikesAtOnceAndEveryTickWhileItsTimeLasts) {
    Testing::FightingEntity& enemy = t.Enemy({0.5f, 0.f});
    t.Enemy({5.f, 0.f});
    int hits = 0, stolen = 0;
    EnemyHitsCounter(enemy, hits);
    Engine::Connection stealing = t.hub().OnLifeSteal.Subscribe([&](int amount, float, Player::PassiveCategory) { stolen += amount; });
    Engine::Object& o = t.rig.world.CreateObject("Zone");
    auto& zone = o.AddComponent<ThornedSiphonZone>();
    // The zone starts inactive, as a pooled object does, so the check after InitialiseZone shows
    // that this call switches it on and strikes before any time has passed.
    o.SetActive(false);
    zone.InitialiseZone(t.rig.character, Strike10(), 0.5f, 1.f, 3.f, 1.f, Engine::LayerMask::GetMask({"Enemy"}));
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(hits, 1);
    // The waits end at 1.05, 2.05 and 3.55 s, just past each tick and then past the 3 s end. A
    // strike at 3 s itself would show up as a fourth hit.
    t.rig.Seconds(1.05f);
    EXPECT_EQ(hits, 2);
    t.rig.Seconds(1.f);
    EXPECT_EQ(hits, 3);
    t.rig.Seconds(1.5f);
    EXPECT_EQ(hits, 3) << "3 s of 1 s ticks: at 0, 1 and 2 s";
    EXPECT_FALSE(o.activeSelf()) << "back to its pool";
    EXPECT_GT(stolen, 0);
}

TEST_F(DamageTalents, ChargedThornsRiseFromThePoolOnlyForEnemyHits) {
    // This static call is made at both ends of the test, so that the pools of this world do not
    // carry over into another test.
    Foundation::PoolManager::InitializeOnLoad();
    TalentPrefabs::Register();
    Testing::RegisterCodeAsset(TalentPrefabs::kThornZoneType, "Talents/ThornZone", Engine::Json::object());
    auto& pools = t.rig.world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
    pools.poolArray = {Testing::PreloadedPoolRow("Talents/ThornZone", 8, "ThornedSiphonZone")};
    // The world steps once between filling poolArray and the first hit, which gives the new pool
    // manager a frame before a zone is asked of it.
    t.rig.world.Step(0.02f);
    Testing::FightingEntity& enemy = t.Enemy({1.5f, 0.f});
    int hits = 0;
    EnemyHitsCounter(enemy, hits);
    auto& thorns = t.Attach<ThornedSiphonsComponent>([](ThornedSiphonsComponent& c) {
        c.zonePrefab = "Talents/ThornZone";
        c.zonesNum = 4;
        c.zoneRadius = 1.5f;
        c.zoneDuration = 1.f;
        c.tickInterval = 1.f;
        // The stranger's 60 would pass the threshold of 50 alone but adds nothing. The enemy's two
        // hits add up to 60, which fires the effect and sets the charge to 0; the 10 above the
        // threshold is not kept.
        c.damageChargeThreshold = 50;
        c.effectCooldown = 1.f;
        c.damageParameters = Strike10();
        c.layerMask = Engine::LayerMask::GetMask({"Enemy"});
    });
    // Zone 0 stands 1.5 along this direction, which is the enemy's position (1.5, 0).
    t.rig.controller().lastDirection = {1.f, 0.f};
    Testing::FightingEntity stranger = Testing::MakeFightingEntity(t.rig.world, {.name = "Trap"});
    t.TakeHit(60, &stranger);
    EXPECT_EQ(thorns.currentDamageCharges, 0) << "a caster that is no enemy";
    t.TakeHit(30, &enemy);
    EXPECT_EQ(thorns.GetPassiveDisplayable(), 30.f);
    t.TakeHit(30, &enemy);
    EXPECT_EQ(thorns.currentDamageCharges, 0);
    EXPECT_TRUE(thorns.onCooldown);
    EXPECT_GE(hits, 1) << "the zone along the last direction stands on the enemy";
    Foundation::PoolManager::InitializeOnLoad();
    Engine::Assets::Reset();
}

TEST_F(DamageTalents, OverTimeTicksRepeatTheSameShareUntilTheEnemyDies) {
    t.Attach<DamageOvertimeGlyphComponent>([](DamageOvertimeGlyphComponent& c) {
        c.percentageOfDamage = 25.f;
        c.effectDuration = 2.f;
        c.tickInterval = 0.5f;
        // Longer than the 3 s watched, so the list holds a single run of the effect: 2 s in steps
        // of 0.5 s give four ticks. 25 % of 10 is 2.5, and the half goes down to 2.
        c.effectCooldown = 10.f;
    });
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
    std::vector<int> ticks;
    connections += enemy.events->OnTakeDamage.Subscribe([&](float, int, const Combat::DamageResult& hit) { ticks.push_back(hit.damageAmount); });
    t.DealHit(enemy, 10);
    t.rig.Seconds(3.f);
    EXPECT_EQ(ticks, (std::vector<int>{10, 2, 2, 2, 2})) << "the hit, then four ticks of round(2.5)";

    // A second rig has a world of its own, so the first talent and its cooldown play no part here.
    Testing::TalentRig k;
    k.Attach<DamageOvertimeGlyphComponent>([](DamageOvertimeGlyphComponent& c) {
        c.percentageOfDamage = 100.f;
        c.effectDuration = 2.f;
        c.tickInterval = 0.5f;
    });
    Testing::FightingEntity& dying = k.Enemy({2.f, 0.f});
    int strikes = 0;
    connections += dying.events->OnTakeDamage.Subscribe([&](float, int, const Combat::DamageResult&) { ++strikes; });
    k.DealHit(dying, 10);
    k.rig.Seconds(0.6f);
    dying.health->KillEntity();
    // Taken after the kill, so an event raised by the kill itself is not mistaken for a tick. At
    // 0.6 s the 2 s effect still has ticks due.
    const int atDeath = strikes;
    k.rig.Seconds(2.f);
    EXPECT_EQ(strikes, atDeath);
}

TEST_F(DamageTalents, TheAuraCountsFullStepsOfMissingHealth) {
    struct Case {
        float health, modifier;
        int steps;
    };
    // 65 % missing in steps of 10 is 6.5, cut to 6. Full health gives 0 steps, no health in steps
    // of 25 gives 4, and a modifier of 0 gives 0 instead of a division by zero.
    for (Case c : {Case{0.35f, 10.f, 6}, Case{1.f, 10.f, 0}, Case{0.f, 25.f, 4}, Case{0.5f, 0.f, 0}})
        EXPECT_EQ(TitanicGraspComponent::MissingHpSteps(c.health, c.modifier), c.steps) << c.health << " / " << c.modifier;
    Engine::Object& child = t.rig.world.CreateObject("Grasp", t.rig.object);
    auto& grasp = child.AddComponent<TitanicGraspComponent>();
    grasp.defenseModifier = 10.f;
    grasp.defenseModifierIncreasePerMissingHp = 5.f;
    grasp.missingHpPercentModifier = 10.f;
    // 350 of 1000 is again 6 steps: 6 * 5 + 10 = 40 %, and 40 % of a defence of 50 is 20.
    t.health().SetCurrentHp(350);
    EXPECT_FLOAT_EQ(grasp.AuraBonus(), (6.f * 5.f + 10.f) * 50.f / 100.f) << "a share of the base defence at level 1";
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
