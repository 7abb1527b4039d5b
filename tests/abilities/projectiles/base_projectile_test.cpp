/*
 * Fires straight shots from the pool and checks how a flight goes and what ends it: a used-up
 * range, a contact, or an explosion. A launch takes its settings from the kind and its damage from
 * the kind, the owner and the skill slot; afterwards the shot answers to frames and trigger
 * contacts. Most contact tests hand a collider to the shot directly, while the last ones place
 * bodies, areas and a wall in its path and let the physics report them. Impacts and explosions are
 * counted through the kit.
 */
#include "abilities/projectiles/base_projectile.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "combat/damage_zone.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/stats.h"
#include "support/element_kit.h"
#include "support/log_capture.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Player::SkillAction;

class BaseProjectileTest : public ::testing::Test {
protected:
    // Without an owner given, the player fires. The shot starts at the origin with no target and
    // no element, so its position equals the distance flown; the tests below count on the kit's
    // speed of 10, range of 5 and damage of 10.
    BaseProjectile& Fire(Engine::Vec3 direction, SkillAction action = SkillAction::A, Engine::Object* owner = nullptr) {
        auto* shot = kit.pools->GetFromPool<BaseProjectile>(Testing::ProjectileKit::kShotKey, {0.f, 0.f, 0.f});
        EXPECT_NE(shot, nullptr);
        shot->InitialiseProjectile(kit.kind.get(), owner ? owner : player.object, nullptr, direction, nullptr, action,
                                   Player::PassiveCategory::None, nullptr);
        return *shot;
    }
    // A collider on an object of its own, tagged as asked.
    Engine::Collider& Other(const char* tag) {
        Engine::Object& o = world.CreateObject(tag);
        o.SetTag(tag);
        // Far outside the 5 units a shot flies, so the physics does not report this contact; the
        // tests pass the collider to OnTriggerEnter themselves.
        o.SetPosition({50.f, 50.f, 0.f});
        return o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
    }
    // One frame moves an unaccelerated shot by 0.2 units, so a range of 5 is used up after 25
    // frames.
    void Frames(int n) { world.StepFrames(n, 0.02f); }

    Engine::World world;
    Testing::ProjectileKit kit{world};
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
};

TEST_F(BaseProjectileTest, AShotFliesItsRangeAlongItsDirectionAndEndsWithItsImpact) {
    BaseProjectile& shot = Fire({1.f, 0.f, 0.f});
    EXPECT_TRUE(shot.object().activeSelf());
    EXPECT_FLOAT_EQ(shot.object().rotationZ(), 0.f);
    Frames(10);  // 0.2 s at 10 units a second
    EXPECT_NEAR(shot.object().position().x, 2.f, 1e-4f);
    EXPECT_NEAR(shot.remainingRange(), 3.f, 1e-4f);
    EXPECT_TRUE(kit.ActiveImpacts().empty());
    Frames(16);
    EXPECT_FALSE(shot.object().activeSelf()) << "the range is used up";
    ASSERT_EQ(kit.ActiveImpacts().size(), 1u);
    EXPECT_NEAR(kit.ActiveImpacts()[0]->object().position().x, 5.f, 0.21f) << "the impact shows where the flight ended, within a step";
}

TEST_F(BaseProjectileTest, ARangeOfZeroOrLessImpactsAndEndsOnTheFirstMovingFrame) {
    for (float range : {0.f, -1.f}) {
        kit.kind->SetRange(range);
        BaseProjectile& shot = Fire({0.f, 1.f, 0.f});
        EXPECT_TRUE(shot.object().activeSelf()) << range;
        // The launch does not end a shot for its range, so even -1 leaves it active until this
        // first frame.
        Frames(1);
        EXPECT_FALSE(shot.object().activeSelf()) << range;
    }
    EXPECT_EQ(kit.ActiveImpacts().size(), 2u);
}

// An enemy's shot may still fly when the enemy and the ability holding its kind are freed.
TEST_F(BaseProjectileTest, AShotKeepsItsKindAliveForItsFlightOnceItsLauncherLetsGo) {
    auto kind = std::make_shared<ProjectileData>(*kit.kind);
    const std::weak_ptr<ProjectileData> watched = kind;
    auto* shot = kit.pools->GetFromPool<BaseProjectile>(Testing::ProjectileKit::kShotKey, {0.f, 0.f, 0.f});
    ASSERT_NE(shot, nullptr);
    shot->InitialiseProjectile(kind.get(), player.object, nullptr, {1.f, 0.f, 0.f}, nullptr, SkillAction::None,
                               Player::PassiveCategory::None, nullptr);
    // Drops the test's own hold on the copy; from here it lives because the shot shares it,
    // although the launch was given a plain pointer.
    kind.reset();
    EXPECT_FALSE(watched.expired());
    Frames(26);  // past its range: the end of the flight reads the kind's impact and pooling
    EXPECT_FALSE(shot->object().activeSelf());
    EXPECT_EQ(kit.ActiveImpacts().size(), 1u);
    // Fire arms a shot with kit.kind, so after this nothing may hold the watched copy. That needs
    // the pool to hand out the shot that has just ended.
    Fire({1.f, 0.f, 0.f});
    EXPECT_TRUE(watched.expired()) << "re-armed with another kind, it lets the old one go";
}

// With a direction, 200 frames would cover 40 units, eight times the range. Range is used up by
// distance moved, so a shot that stands still keeps all 5; other tests fire with {} so that only a
// contact can end the flight.
TEST_F(BaseProjectileTest, AZeroDirectionStaysInPlaceAndNeverEndsByRange) {
    BaseProjectile& shot = Fire({});
    Frames(200);
    EXPECT_TRUE(shot.object().activeSelf());
    EXPECT_FLOAT_EQ(shot.remainingRange(), 5.f);
    EXPECT_EQ(shot.object().position(), (Engine::Vec3{0.f, 0.f, 0.f}));
}

TEST_F(BaseProjectileTest, AGroundHitboxIsIgnoredAndAnyOtherContactImpactsAndEndsTheFlight) {
    BaseProjectile& shot = Fire({});
    shot.OnTriggerEnter(Other("GroundHitbox"));
    EXPECT_TRUE(shot.object().activeSelf());
    EXPECT_TRUE(kit.ActiveImpacts().empty());

    shot.OnTriggerEnter(Other("Obstacle"));
    EXPECT_FALSE(shot.object().activeSelf());
    ASSERT_EQ(kit.ActiveImpacts().size(), 1u);
    EXPECT_EQ(kit.ActiveImpacts()[0]->object().position(), shot.object().position()) << "at the projectile's own position";
}

TEST_F(BaseProjectileTest, APiercingKindPlaysEachImpactAndFliesOn) {
    kit.kind->SetPiercing(true);
    BaseProjectile& shot = Fire({1.f, 0.f, 0.f});
    shot.OnTriggerEnter(Other("Enemy"));
    shot.OnTriggerEnter(Other("Enemy"));
    EXPECT_TRUE(shot.object().activeSelf());
    EXPECT_EQ(kit.ActiveImpacts().size(), 2u);
}

TEST_F(BaseProjectileTest, AChargingShotStandsStillUntilItsChargeHasRunOut) {
    kit.kind->projectileChargeTime = 0.1f;
    BaseProjectile& shot = Fire({1.f, 0.f, 0.f});
    // Five frames make up the 0.1 s charge. The two that follow leave one to spare, since summing
    // 0.02 s steps may round the end of the charge into the next frame.
    Frames(5);
    EXPECT_FLOAT_EQ(shot.object().position().x, 0.f);
    Frames(2);
    EXPECT_GT(shot.object().position().x, 0.f);
}

TEST_F(BaseProjectileTest, AccelerationGrowsTheSpeedEachFrameAndANegativeOneIsIgnored) {
    kit.kind->acceleration = 5.f;
    BaseProjectile& fast = Fire({1.f, 0.f, 0.f});
    Frames(10);
    // The acceleration is per second: 5 over 0.2 s adds 1 to the speed of 10.
    EXPECT_NEAR(fast.speed(), 11.f, 1e-4f);
    kit.kind->acceleration = -5.f;
    BaseProjectile& steady = Fire({1.f, 0.f, 0.f});
    Frames(10);
    EXPECT_FLOAT_EQ(steady.speed(), 10.f);
}

TEST_F(BaseProjectileTest, TheSkillSlotsTakeTheirUpgradeAndTheSkillDamageStatButTheDodgeSlotDoesNot) {
    // Nothing hands this double to the shot, which finds the upgrades by itself while run is in
    // scope. Slot D gets one too, so its 10 below shows that the slot is left out, not that its
    // upgrade was missing.
    Testing::RunControllerDouble run;
    for (SkillAction slot : {SkillAction::A, SkillAction::B, SkillAction::C, SkillAction::D}) {
        Combat::DamageParameters upgrade;
        upgrade.baseDamage = 5.f;
        run.upgrades[slot] = upgrade;
    }
    struct Case {
        SkillAction slot;
        float baseDamage;
    };
    for (const Case& c : {Case{SkillAction::A, 15.f}, Case{SkillAction::B, 15.f}, Case{SkillAction::C, 15.f},
                          Case{SkillAction::D, 10.f}, Case{SkillAction::None, 10.f}}) {
        BaseProjectile& shot = Fire({}, c.slot);
        const Combat::DamageSource* source = shot.object().GetComponent<Combat::DamageSource>();
        EXPECT_FLOAT_EQ(source->damageParameters().baseDamage, c.baseDamage) << static_cast<int>(c.slot);
        EXPECT_EQ(source->damageDealer(), player.stats);
        EXPECT_EQ(source->skillAction(), c.slot);
        shot.object().SetActive(false);
    }
    // The upgrade goes on the shot's own damage. Added to the shared kind, it would pile up from
    // slot to slot: 15 for A, then 20 for B.
    EXPECT_FLOAT_EQ(kit.kind->GetDamageParameters().baseDamage, 10.f) << "the kind's damage is left as it is";
}

TEST_F(BaseProjectileTest, AnEnemyOwnerIsNotUpgradedByThePlayersSkillBook) {
    Testing::RunControllerDouble run;
    run.upgrades[SkillAction::A].baseDamage = 5.f;
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    // The same slot gives the player 10 + 5 = 15; here the owner decides, and the damage stays at
    // 10.
    BaseProjectile& shot = Fire({}, SkillAction::A, enemy.object);
    EXPECT_FLOAT_EQ(shot.object().GetComponent<Combat::DamageSource>()->damageParameters().baseDamage, 10.f);
}

TEST_F(BaseProjectileTest, AnExplodingKindLeavesItsExplosionOnEnemiesAndBossesOnly) {
    DamageSkillData explosion;
    explosion.damageSkillKey = Testing::ProjectileKit::kExplosionKey;
    explosion.collisionDuration = 0.1f;
    kit.kind->SetPiercing(true);
    kit.kind->SetExplosionOnImpact(true);
    kit.kind->SetExplosionSkillData(explosion);
    const Combat::Element* ignis = elements.Get(Combat::ElementType::Ignis);
    // Launched by hand because Fire passes no element. The explosion settings have to be on the
    // kind by now, as the shot takes them at launch.
    auto* shot = kit.pools->GetFromPool<BaseProjectile>(Testing::ProjectileKit::kShotKey, {});
    shot->InitialiseProjectile(kit.kind.get(), player.object, nullptr, {}, nullptr, SkillAction::A, Player::PassiveCategory::None,
                               ignis);

    shot->OnTriggerEnter(Other("Obstacle"));
    EXPECT_TRUE(shot->object().activeSelf()) << "an ordinary contact of a piercing shot";
    EXPECT_TRUE(kit.ActiveExplosions().empty());
    shot->OnTriggerEnter(Other("Boss"));
    EXPECT_FALSE(shot->object().activeSelf()) << "an explosion ends the flight even when piercing";
    ASSERT_EQ(kit.ActiveExplosions().size(), 1u);
    EXPECT_FALSE(kit.ActiveExplosions()[0]->colliderOpen());
    // The explosion appears with its collider closed and opens it on the next frame. The ten
    // frames after that are 0.2 s, twice its duration of 0.1 s, so it is gone by then.
    Frames(1);
    EXPECT_TRUE(kit.ActiveExplosions()[0]->colliderOpen()) << "one frame later";
    Frames(10);
    EXPECT_TRUE(kit.ActiveExplosions().empty());
    EXPECT_EQ(explosion.elementType, Combat::ElementType::None) << "the element went on the shot's own copy";
}

TEST_F(BaseProjectileTest, AShotFiredBeforeTheKindExplodedDoesNotExplode) {
    // Whether a shot explodes is settled at launch. Setting the explosion on the shared kind
    // afterwards does not reach a shot in flight, so the contact plays the ordinary impact.
    BaseProjectile& shot = Fire({});
    DamageSkillData explosion;
    explosion.damageSkillKey = Testing::ProjectileKit::kExplosionKey;
    kit.kind->SetExplosionOnImpact(true);
    kit.kind->SetExplosionSkillData(explosion);
    shot.OnTriggerEnter(Other("Enemy"));
    EXPECT_TRUE(kit.ActiveExplosions().empty());
    EXPECT_EQ(kit.ActiveImpacts().size(), 1u);
}

TEST_F(BaseProjectileTest, AnOwnerWithoutAStatSheetCannotExplode) {
    // Capturing begins before the launch, so the error is caught whether it is logged then or at
    // the contact.
    Testing::LogCapture log;
    DamageSkillData explosion;
    explosion.damageSkillKey = Testing::ProjectileKit::kExplosionKey;
    kit.kind->SetExplosionOnImpact(true);
    kit.kind->SetExplosionSkillData(explosion);
    Engine::Object& bare = world.CreateObject("Totem");
    BaseProjectile& shot = Fire({}, SkillAction::None, &bare);
    shot.OnTriggerEnter(Other("Enemy"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Owner (Totem) does not have EntityStats component"));
    EXPECT_TRUE(kit.ActiveExplosions().empty());
    EXPECT_FALSE(shot.object().activeSelf()) << "the contact still ends a shot that ends on impact";
}

TEST_F(BaseProjectileTest, AShotStrikesAnEnemyBodyThroughThePhysicsAndDealsItsDamage) {
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    Testing::AddBody(enemy, elements, {.position = {2.f, 0.f}});
    enemy.object->SetTag("Enemy");
    const float before = enemy.health->GetCurrentHp();
    BaseProjectile& shot = Fire({1.f, 0.f, 0.f});
    // Twenty frames are 4 units: enough to reach the body at 2 but short of the range of 5, so
    // only a contact can have ended the shot.
    Frames(20);
    EXPECT_FALSE(shot.object().activeSelf());
    EXPECT_LT(enemy.health->GetCurrentHp(), before);
    EXPECT_LT(shot.object().position().x, 2.f) << "it ended at the body, not at its range";
}

// A body has a solid collider (made first, so reported first) besides its trigger hurtbox, may
// have its touch armed around it and may stand beyond a damage area on the floor: the shot flies
// on to the hurtbox and hurts it.
TEST_F(BaseProjectileTest, AShotFliesOnOverSolidBodiesAndTouchAreasToTheHurtbox) {
    // The body stands at x = 3, so a hurtbox of radius 0.3 begins at 2.7 and a solid collider of
    // 0.6 at 2.4. That gap is wider than one step of 0.2, so the solid one is met alone first.
    // Equal radii of 0.4 both begin at 2.6 and are met together.
    struct Case {
        const char* name;
        float solidRadius;  // 0: none
        float hurtboxRadius;
        bool zoneOnTheWay;
        bool armedTouch;  // the body's contact hitbox, bigger than its hurtbox
    };
    const Case cases[] = {
        {"solid body as big as the hurtbox, both met in one step", 0.4f, 0.4f, false, false},
        {"solid body bigger than the hurtbox, met a step before it", 0.6f, 0.3f, false, false},
        {"a damage area on the floor before the body", 0.f, 0.4f, true, false},
        {"the body's touch armed around it", 0.4f, 0.3f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
        enemy.object->SetTag("Enemy");
        // Must stay above AddBody, which makes the hurtbox; the other way round the solid collider
        // would no longer be the first one made.
        if (c.solidRadius > 0.f) enemy.object->AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = c.solidRadius});
        Testing::AddBody(enemy, elements, {.position = {3.f, 0.f}, .radius = c.hurtboxRadius});
        if (c.zoneOnTheWay) {
            // Covers x from 0.9 to 2.1, wholly ahead of the hurtbox that begins at 2.6. Its damage
            // components set it apart from a wall, which would stop the shot here.
            Engine::Object& zone = world.CreateObject("Zone");
            zone.SetLayer(Engine::LayerMask::NameToLayer("EnemyProjectile"));
            zone.SetPosition({1.5f, 0.f, 0.f});
            zone.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.6f, .isTrigger = true});
            zone.AddComponent<Combat::ContactDamageDealer>();
            zone.AddComponent<Combat::DamageZone>();
        }
        if (c.armedTouch) {
            Engine::Object& touch = world.CreateObject("Touch", enemy.object);
            touch.SetLayer(Engine::LayerMask::NameToLayer("EnemyHitbox"));
            touch.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.6f, .isTrigger = true});
            touch.AddComponent<Combat::ContactDamageDealer>();
        }
        const float before = enemy.health->GetCurrentHp();
        BaseProjectile& shot = Fire({1.f, 0.f, 0.f});
        Frames(20);
        EXPECT_FALSE(shot.object().activeSelf());
        EXPECT_LT(enemy.health->GetCurrentHp(), before) << "the hurtbox was struck";
        EXPECT_LT(shot.object().position().x, 3.f) << "it ended at the body, not at its range";
        // Each case puts its body at the same place, so the old one has to go or the next shot
        // would meet both. Only one case makes a zone, so the search below may find none.
        world.Destroy(*enemy.object);
        if (Engine::Object* zone = world.Find("Zone")) world.Destroy(*zone);
        Frames(1);
    }
}

// What has no hit points still stops the shot: a wall ends it where it meets it.
TEST_F(BaseProjectileTest, AWallEndsTheShotWhereItMeetsIt) {
    Engine::Object& wall = world.CreateObject("Wall");
    wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    wall.SetPosition({2.f, 0.f, 0.f});
    // Solid like the body colliders above, but on an object without Health, so it does stop the
    // shot. Its near face is at 2 - 0.25 = 1.75.
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {0.5f, 4.f}});
    BaseProjectile& shot = Fire({1.f, 0.f, 0.f});
    Frames(20);
    EXPECT_FALSE(shot.object().activeSelf());
    EXPECT_LT(shot.object().position().x, 2.f);
    EXPECT_EQ(kit.ActiveImpacts().size(), 1u);
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
