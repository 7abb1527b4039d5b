/*
 * Takes enemies through spawning, damage, death and reuse. Level, shake and reward rules are
 * checked as plain calls; the other tests use bodies from the fixture. Spawn builds on the
 * fixture's details, look and stat table, so a test changes those first. DisableEnemyUnit puts a
 * body away and Dress brings the same one back, which is how leftovers from an earlier life are
 * caught. Events are recorded by subscriptions whose connections stay in scope while the test
 * needs them.
 */
#include "enemies/enemy.h"
#include "enemies/living_enemies.h"

#include "enemies/enemy_colliders.h"
#include "enemy_fixture.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/resources/sound_effect_so.h"
#include "combat/combat_events.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

#include <memory>

#include <set>

namespace Duskreach::Enemies {
namespace {

using Testing::EnemyFixture;

// Comparing whole sets checks both ways: no roll leaves the window, and 400 seeds reach all of it.
// The windows are cut at the upper end in two cases: floor 98 stops at 99 and floor 45 stops at
// 50.
TEST(EnemyLevelRoll, StaysInTheFloorsWindowOverManySeeds) {
    struct Case {
        int floor;
        std::set<int> levels;
    } cases[] = {{1, {1, 2}}, {12, {12, 13, 14}}, {98, {98, 99}}, {45, {45, 46, 47, 48, 49, 50}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            Engine::Random::InitState(seed);
            seen.insert(Enemy::RollLevel(c.floor));
        }
        EXPECT_EQ(seen, c.levels) << "floor " << c.floor;
    }
}

// The step count is rounded down, so 131071 is one short of a shake and gives none, as do zero and
// negative damage. 800000 holds six whole steps but still gives Shake05, the strongest one
// expected here.
TEST(EnemyHitFeedback, ShakesByWholeStepsOf131072) {
    using Foundation::FeedbackEffectType;
    EXPECT_FALSE(Enemy::HitFeedback(131071));
    EXPECT_FALSE(Enemy::HitFeedback(0));
    EXPECT_FALSE(Enemy::HitFeedback(-131072));
    EXPECT_EQ(Enemy::HitFeedback(131072), FeedbackEffectType::Shake01);
    EXPECT_EQ(Enemy::HitFeedback(4 * 131072), FeedbackEffectType::Shake04);
    EXPECT_EQ(Enemy::HitFeedback(800000), FeedbackEffectType::Shake05);
}

// With a first argument of 10, the top two tiers pay six times it and Tier4 twice.
TEST(EnemyRewards, KillRewardAndSpawnWeight) {
    EXPECT_EQ(Enemy::KillReward(10, EnemyTier::Tier1), 60);
    EXPECT_EQ(Enemy::KillReward(10, EnemyTier::Tier0), 60);
    EXPECT_EQ(Enemy::KillReward(10, EnemyTier::Tier4), 20);
    EnemyDetailsSO kind;
    kind.enemyTier = EnemyTier::Tier5;
    kind.scalingFactor = 0.5f;
    EXPECT_EQ(kind.GetSpawnWeight(3), 326);  // 325.5, to the even neighbour
    kind.enemyTier = EnemyTier::Tier1;
    // A factor this far below zero ends at a weight of 0, not at a negative one.
    kind.scalingFactor = -10.f;
    EXPECT_EQ(kind.GetSpawnWeight(3), 0);
}

class EnemyTest : public EnemyFixture {};

// 2.5 must give 2 where rounding halves up would give 3, while 3.5 gives 4 either way. The table
// is replaced before the spawn because the new body takes its hit points from it.
TEST_F(EnemyTest, HitPointsRoundHalfToEven) {
    for (auto [stat, hp] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{10.4f, 10}}) {
        *enemyTable = Testing::MakeLevelTable({{Combat::Stats::HP, {stat}}});
        Enemy& e = Spawn();
        EXPECT_EQ(e.health->GetMaxHP(), hp) << stat;
        EXPECT_EQ(e.health->GetCurrentHp(), hp) << stat;
    }
}

// 61 gives slot 1 and 120 gives slot 0, as a remainder by 60 does, so slots start over instead of
// growing with the spawn number.
TEST_F(EnemyTest, SpawnNumberGivesTheFrameSlot) {
    spawnNumber = 61;
    EXPECT_EQ(Spawn().Pathfinder->updateFrameNumber, 1);
    spawnNumber = 120;
    EXPECT_EQ(Spawn().Pathfinder->updateFrameNumber, 0);
}

TEST_F(EnemyTest, ABodyReusedForAnotherKindCarriesNothingOfTheOld) {
    auto sound = std::make_shared<Foundation::SoundEffectSO>();
    look->hitSfx = sound;
    look->deathSfx = sound;
    details->conditionImmunities = {Combat::ConditionType::Stun};
    details->elementImmunities = {Combat::ElementType::Ignis};
    std::vector<std::pair<Combat::ElementType, bool>> immunityEvents;
    Enemy& e = Spawn();
    // Subscribed after the spawn, so anything raised while the body was first dressed is missed
    // and the single event expected below is the immunity being taken away.
    Engine::Connection c = e.combatEvents->OnElementImmunity.Subscribe(
        [&](Combat::ElementType t, bool on) { immunityEvents.emplace_back(t, on); });
    ASSERT_TRUE(e.ConditionImmunities[Combat::ConditionType::Stun]);
    ASSERT_EQ(e.object().GetComponentsInChildren<EnemyColliders>(true).size(), 1u);

    e.DisableEnemyUnit();
    // The flush carries out pending destruction, so it has to come before the old collider rig is
    // counted as gone.
    world.FlushDestroyed();
    EXPECT_FALSE(e.object().activeSelf());
    EXPECT_TRUE(e.ConditionImmunities.empty());
    EXPECT_EQ(e.hitSoundEffect, nullptr);
    EXPECT_EQ(e.deathSoundEffect, nullptr);
    EXPECT_TRUE(e.EnemyPhases.empty());
    EXPECT_EQ(e.EnemyDetails, nullptr);
    EXPECT_TRUE(e.object().GetComponentsInChildren<EnemyColliders>(true).empty());
    ASSERT_EQ(immunityEvents.size(), 1u);
    EXPECT_EQ(immunityEvents[0], std::pair(Combat::ElementType::Ignis, false));

    // Dressed as another kind: one rig, the new kind's values only.
    auto other = std::make_shared<EnemyDetailsSO>();
    other->enemyName = "Other";
    other->statsProgression = enemyTable;
    details = other;
    // This look has no sounds set, so a sound found after dressing could only have come from the
    // earlier kind.
    look = std::make_shared<EnemyPrefabConfig>();
    Dress(e, {MakePhase({MakeMove(MakeAbility())})});
    EXPECT_TRUE(e.ConditionImmunities.empty());
    EXPECT_EQ(e.hitSoundEffect, nullptr);
    EXPECT_EQ(e.EnemyPhases.size(), 1u);
    EXPECT_EQ(e.object().GetComponentsInChildren<EnemyColliders>(true).size(), 1u);
    EXPECT_TRUE(Brain(e).CanApplyCondition(Combat::ConditionType::Stun));
}

// A body spawned again lists by that spawn, as a new body would, not by its first one.
TEST_F(EnemyTest, ARespawnedBodyListsAmongTheLivingByItsNewSpawn) {
    Enemy& first = Spawn();
    Enemy& second = Spawn();
    EXPECT_EQ(Enemy::AliveEnemies(), (std::vector<Enemy*>{&first, &second}));
    first.DisableEnemyUnit();
    world.FlushDestroyed();
    EXPECT_EQ(Enemy::AliveEnemies(), (std::vector<Enemy*>{&second}));
    Dress(first, {MakePhase({MakeMove(MakeAbility())})});
    // The respawned body joins at the end: the list went from first, second to second alone, and
    // now reads second, first.
    EXPECT_EQ(Enemy::AliveEnemies(), (std::vector<Enemy*>{&second, &first}));
}

// The list belongs to its world: a second world starts with none, and a list read while another
// reader holds it across a spawn is caught.
TEST_F(EnemyTest, TheLivingListBelongsToItsWorldAndIsNotHeldAcrossASpawn) {
    Enemy& first = Spawn();
    {
        Engine::World other;
        EXPECT_TRUE(LivingEnemies::Of(other).Alive().empty());
    }
    EXPECT_EQ(Enemy::AliveEnemies(), (std::vector<Enemy*>{&first}));
    {
        // The inner scope ends this hold before the spawn further down, which must not find a
        // reader still holding the list.
        const auto held = Enemy::AliveEnemies();
        EXPECT_EQ(Enemy::AliveEnemies().size(), 1u) << "reading an unchanged list under a reader is fine";
    }
#if DUSKREACH_ASSERTS_ENABLED
    // The threadsafe style runs the test again in a new process rather than going on from a fork,
    // so the spawn inside the statement happens in that child and not in this world. It is
    // compiled only with asserts on, since an assert is what ends the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const auto held = Enemy::AliveEnemies();
            Spawn();
            (void)Enemy::AliveEnemies();
        },
        "held across a spawn or a death");
#endif
}

// A dying enemy ignores the player's death and revive: "Revive" used to make the dissolving body
// damageable again, and a hit then reported its death a second time.
TEST_F(EnemyTest, ADyingEnemyIsNotRevivedAndDiesOnce) {
    details->enemyDematerializeTime = 5.f;
    Enemy& e = Spawn();
    Frames(2);
    int defeated = 0;
    Engine::Connection c = Foundation::GameStaticEvents::OnEnemyDefeated.Subscribe(
        [&](Engine::Handle<Enemy>, Engine::Handle<Combat::EntityStats>, int) { ++defeated; });
    // 1000 is more than the body's hit points, so this one hit kills it and sends the first defeat
    // report.
    Combat::DamageResult kill(player.stats, e.entityStats, 1000, Combat::DamageType::Physical, false, false, false);
    e.health->TakeDamage(kill);
    ASSERT_EQ(defeated, 1);
    ASSERT_TRUE(In(e, "Death"));

    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterDeath);
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
    EXPECT_TRUE(In(e, "Death"));
    EXPECT_FALSE(e.health->IsDamageable());
    // Two more ways to a defeat report, a direct destroy call and a damage event with no health
    // left; neither may raise the count above 1.
    e.EnemyDestroyed(player.stats);
    e.combatEvents->InvokeTakeDamageEvent(0.f, 0, kill);
    EXPECT_EQ(defeated, 1);
}

// A living enemy does follow the two events that a dying one ignores: death puts it in
// PlayerDefeated and shuts off damage, and revive returns it to Idle and opens it again.
TEST_F(EnemyTest, AfterCharacterDeathTheEnemyTakesNoDamageUntilRevive) {
    Enemy& e = Spawn();
    Frames(2);
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterDeath);
    EXPECT_FALSE(e.health->IsDamageable());
    EXPECT_TRUE(In(e, "PlayerDefeated"));
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
    EXPECT_TRUE(e.health->IsDamageable());
    EXPECT_TRUE(In(e, "Idle"));
}

TEST_F(EnemyTest, AHitRaisesItsShakeAndADeathReportsPointsAndReward) {
    details->enemyTier = EnemyTier::Tier1;
    *enemyTable = Testing::MakeLevelTable({{Combat::Stats::HP, {1000000}}});
    Enemy& e = Spawn();
    std::vector<Foundation::FeedbackEffectType> shakes;
    int points = 0, reward = 0;
    Engine::Connection a = Foundation::GameStaticEvents::OnFeedbackEffectActivated.Subscribe(
        [&](Foundation::FeedbackEffectType t) { shakes.push_back(t); });
    Engine::Connection b = Foundation::GameStaticEvents::OnPointsScored.Subscribe([&](int p) { points = p; });
    Engine::Connection d = Foundation::GameStaticEvents::OnEnemyDefeated.Subscribe(
        [&](Engine::Handle<Enemy>, Engine::Handle<Combat::EntityStats>, int r) { reward = r; });
    // Raised straight on the events, so the health component takes no part and the numbers are the
    // test's own. 131072 dealt is exactly one step, hence a single Shake01.
    e.combatEvents->InvokeTakeDamageEvent(0.9f, 900000,
                                          {player.stats, e.entityStats, 131072, Combat::DamageType::Physical, false, false, false});
    EXPECT_EQ(shakes, std::vector{Foundation::FeedbackEffectType::Shake01});
    // No health left makes this the death report. A Tier1 kill pays six times the level, in line
    // with KillReward above, and scores four times the level.
    e.combatEvents->InvokeTakeDamageEvent(0.f, 0, {player.stats, e.entityStats, 5, Combat::DamageType::Physical, false, false, false});
    EXPECT_EQ(points, e.Level * 4);
    EXPECT_EQ(reward, e.Level * 6);
}

}  // namespace
}  // namespace Duskreach::Enemies

namespace Duskreach::Enemies {
namespace {

// Pooled bodies dissolve in and out at every spawn and death. A new material copy per dissolve
// piled up one material per spawn; each body now re-arms one instance of its own.
TEST_F(EnemyTest, AThousandPooledSpawnsAndDeathsKeepTheLiveMaterialsBounded) {
    details->enemyMaterializeTime = 0.05f;
    details->enemyDematerializeTime = 0.05f;
    constexpr int kBodies = 4;
    std::vector<Enemy*> bodies;
    for (int i = 0; i < kBodies; ++i) bodies.push_back(&Spawn());
    // Weak references keep the test from holding materials alive. An expired one locks to null and
    // matches nothing, so a new material at a reused address still counts as new.
    std::vector<std::weak_ptr<Engine::Material>> seen;
    auto sample = [&](Enemy& e) {
        std::shared_ptr<Engine::Material> m = e.Sr->sharedMaterial();
        // A failed assert here leaves the lambda alone, not the test, and the lambda must return
        // void for it to compile.
        ASSERT_NE(m, nullptr);
        for (const auto& w : seen)
            if (w.lock() == m) return;
        seen.push_back(m);
    };
    int spawnEffects = 0;
    Engine::Connections listening;
    // The first four spawns came before these subscriptions and go uncounted.
    for (Enemy* e : bodies)
        listening += e->combatEvents->OnEnableSpawnVfx.Subscribe([&](bool on) { spawnEffects += on ? 1 : 0; });
    // 250 lives for each of four bodies make 1000 spawns. The first life uses the bodies as
    // spawned; later ones dress them again after they went back to the pool.
    for (int life = 0; life < 1000 / kBodies; ++life) {
        for (Enemy* e : bodies) {
            if (life > 0) Dress(*e, {MakePhase({MakeMove(MakeAbility())})});
        }
        Frames(1);
        for (Enemy* e : bodies) sample(*e);  // dissolving in
        // These frames and the one before must outlast the 0.05 second dissolve, or Materializing
        // would still be set. The way out is split likewise, 3 frames and then 6, to sample the
        // material midway and find the body inactive at the end.
        Frames(6);
        for (Enemy* e : bodies) {
            EXPECT_FALSE(e->Materializing);
            e->DematerializeEnemy();
        }
        Frames(3);
        for (Enemy* e : bodies) sample(*e);  // dissolving out
        Frames(6);
        for (Enemy* e : bodies) ASSERT_FALSE(e->object().activeSelf()) << "back in the pool, life " << life;
    }
    // 249 later lives of four bodies give 996 effects.
    EXPECT_EQ(spawnEffects, 1000 - kBodies) << "every later spawn dissolved in through the effect";
    EXPECT_LE(seen.size(), static_cast<std::size_t>(kBodies)) << "one dissolve material per body, not per spawn";
}

}  // namespace
}  // namespace Duskreach::Enemies
