/*
 * Throws a boomerang from the origin and follows it through its phases: out to the aimed point, a
 * wait there, the way back and a rest near the thrower. An enemy on the way out replaces the wait
 * with a push onwards, and the thrower's touch after the turn ends the throw early. The tests
 * count frames to hit the moment just before or after a change of phase, so their numbers depend
 * on the frame time and on the skill data set in the fixture.
 */
#include "abilities/projectiles/boomerang_projectile.h"

#include "combat/contact_damage_dealer.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/rigidbody.h"
#include "support/element_kit.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Engine::Vec3;
using Phase = BoomerangProjectile::Phase;
constexpr float kFrame = 0.02f;

class BoomerangProjectileTest : public ::testing::Test {
protected:
    // The speed gives 0.2 units a frame. collisionDuration, 0.2 s or 10 frames, times both the
    // wait at the point and the push off an enemy, and afterCollisionTimer is the lifetime of 4 s,
    // counted from the throw and not from a collision.
    BoomerangProjectileTest() {
        data.damageSkillKey = Testing::ProjectileKit::kBoomerangKey;
        data.damageParameters.baseDamage = 12.f;
        data.damageParameters.multiplier = 1.f;
        data.motionSpeed = 10.f;
        data.motionAcceleration = 5.f;
        data.collisionDuration = 0.2f;
        data.afterCollisionTimer = 4.f;
        data.contactCooldown = 0.4f;
        data.skillAction = Player::SkillAction::B;
    }
    BoomerangProjectile& Throw(Vec3 target) {
        auto* boomerang = kit.pools->GetFromPool<BoomerangProjectile>(Testing::ProjectileKit::kBoomerangKey, {});
        EXPECT_NE(boomerang, nullptr);
        boomerang->InitializeBoomerang(data, player.object, target, Engine::LayerMask::Everything(), nullptr);
        return *boomerang;
    }
    Engine::Collider& Other(const char* tag) {
        Engine::Object& o = world.CreateObject(tag);
        o.SetTag(tag);
        o.SetPosition({50.f, 50.f, 0.f});
        return o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
    }
    // Sits on the thrower's own object, which is what sets a catch apart from other contacts.
    Engine::Collider& OwnerCollider() {
        return player.object->AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
    }
    void Frames(int n) { world.StepFrames(n, kFrame); }

    Engine::World world;
    Testing::ProjectileKit kit{world};
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    DamageSkillData data;
};

TEST_F(BoomerangProjectileTest, WithoutEnemiesItReachesThePointWaitsAndComesBackToRestHalfAUnitAway) {
    BoomerangProjectile& boomerang = Throw({5.f, 0.f, 0.f});
    // Five units at 0.2 a frame take 25 frames: the 24th stands at 4.8 and the 25th arrives. The
    // acceleration of 5 plays no part on the way out.
    Frames(24);
    EXPECT_FALSE(boomerang.TargetReached());
    EXPECT_NEAR(boomerang.object().position().x, 4.8f, 1e-3f) << "at the motion speed";
    Frames(1);
    EXPECT_TRUE(boomerang.TargetReached());
    EXPECT_NEAR(boomerang.object().position().x, 5.f, 1e-4f);
    Frames(10);
    EXPECT_EQ(boomerang.phase(), Phase::Hovering);
    EXPECT_NEAR(boomerang.object().position().x, 5.f, 1e-4f) << "it hangs at the point";
    Frames(2);
    EXPECT_EQ(boomerang.phase(), Phase::Returning);
    EXPECT_LT(boomerang.object().position().x, 5.f);
    Frames(100);
    EXPECT_EQ(boomerang.phase(), Phase::Resting);
    EXPECT_TRUE(boomerang.object().activeSelf());
    const float rest = boomerang.object().position().x;
    EXPECT_LE(rest, BoomerangProjectile::kRestDistance + 1e-4f);
    EXPECT_GT(rest, 0.f) << "it stops short of the thrower";
    // This makes 237 frames or 4.74 s, past the lifetime of 4 s; at 137 frames, 2.74 s, it was
    // still resting.
    Frames(100);
    EXPECT_FLOAT_EQ(boomerang.object().position().x, rest);
    EXPECT_FALSE(boomerang.object().activeSelf()) << "its lifetime, counted from the throw, ran out";
}

TEST_F(BoomerangProjectileTest, TheFirstEnemyOnTheWayPushesItFourUnitsOnceAndOtherTagsDoNot) {
    BoomerangProjectile& boomerang = Throw({10.f, 0.f, 0.f});
    Frames(10);  // 2 units out
    const float at = boomerang.object().position().x;
    boomerang.OnTriggerEnter(Other("Boss"));
    boomerang.OnTriggerEnter(Other("Untagged"));
    EXPECT_FALSE(boomerang.TargetReached()) << "only an enemy ends the outbound leg";
    boomerang.OnTriggerEnter(Other("Enemy"));
    EXPECT_TRUE(boomerang.TargetReached());
    Frames(5);
    boomerang.OnTriggerEnter(Other("Enemy"));  // a second enemy on the way
    Frames(5);
    EXPECT_NEAR(boomerang.object().position().x, at + 4.f, 1e-4f) << "4 units over the collision duration";
    EXPECT_NEAR(boomerang.object().position().y, 0.f, 1e-4f);
    // A push restarted by the second enemy at frame 5 would last until frame 15. At frame 13 the
    // boomerang is already on its way back, so that contact changed nothing, and no wait of 10
    // frames follows a push.
    Frames(3);
    EXPECT_EQ(boomerang.phase(), Phase::Returning);
    EXPECT_LT(boomerang.object().position().x, at + 4.f);
}

TEST_F(BoomerangProjectileTest, TheThrowerCatchesItOnlyOnceItHasTurned) {
    Engine::Collider& owner = OwnerCollider();
    BoomerangProjectile& boomerang = Throw({3.f, 0.f, 0.f});
    boomerang.OnTriggerEnter(owner);
    EXPECT_TRUE(boomerang.object().activeSelf()) << "leaving the thrower's hand is no catch";
    // The point 3 units out is reached in 15 frames and the wait lasts 10, so at frame 20 it still
    // hangs there: a catch counts from the turn on, even before the way back begins.
    Frames(20);
    ASSERT_TRUE(boomerang.TargetReached());
    boomerang.OnTriggerEnter(owner);
    EXPECT_FALSE(boomerang.object().activeSelf());
    EXPECT_FALSE(boomerang.TargetReached()) << "a pooled boomerang is ready for its next throw";
}

TEST_F(BoomerangProjectileTest, ItsTouchDealsTheSkillsDamageWithTheSlotsUpgradeAndCooldown) {
    Testing::RunControllerDouble run;
    Combat::DamageParameters upgrade;
    upgrade.baseDamage = 3.f;
    run.upgrades[Player::SkillAction::B] = upgrade;
    BoomerangProjectile& boomerang = Throw({3.f, 0.f, 0.f});
    Combat::ContactDamageDealer* dealer = boomerang.object().GetComponent<Combat::ContactDamageDealer>();
    ASSERT_NE(dealer, nullptr);
    EXPECT_EQ(dealer->damageDealer(), player.stats);
    // The skill's 12 plus the upgrade of 3 for slot B, the slot named in the data.
    EXPECT_FLOAT_EQ(dealer->contactDamageParameters().baseDamage, 15.f);
    EXPECT_FLOAT_EQ(dealer->contactCooldown, 0.4f);
    EXPECT_EQ(dealer->skillAction(), Player::SkillAction::B);
    EXPECT_FLOAT_EQ(boomerang.skillData().damageParameters.baseDamage, 12.f) << "the thrower's data is left as it was";
}

TEST_F(BoomerangProjectileTest, InTheWorldItCutsTheFirstEnemyOnItsWayAndIsPushedOnPastIt) {
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO enemyTable = Testing::MakeLevelTable({{Combat::Stats::HP, {1000}}});
    Testing::FightingEntity enemy =
        Testing::MakeFightingEntity(world, {.table = &enemyTable, .hitPoints = 100000, .name = "Enemy"});
    Testing::AddBody(enemy, elements, {.position = {3.f, 0.f}});
    enemy.object->SetTag("Enemy");
    enemy.object->AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
    const int before = enemy.health->GetCurrentHp();
    BoomerangProjectile& boomerang = Throw({10.f, 0.f, 0.f});
    // Throw passed a mask of everything; this narrows the touch to the Enemy layer for the flight.
    boomerang.object().GetComponent<Combat::ContactDamageDealer>()->SetContactLayerMask(
        Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy")));
    // The contact comes in the physics step; the frame's own step then already starts the push,
    // so the push starts from where the boomerang was before that frame.
    float reachedAt = -1.f;
    // reachedAt stays negative until the turn. Three units take at most 15 frames, so 60 only keep
    // a missed contact from looping forever.
    for (int i = 0; i < 60 && reachedAt < 0.f; ++i) {
        const float x = boomerang.object().position().x;
        world.Step(kFrame);
        if (boomerang.TargetReached()) reachedAt = x;
    }
    ASSERT_GT(reachedAt, 0.f) << "the enemy ended the outbound leg";
    EXPECT_LT(reachedAt, 3.f) << "on touching, well short of the aimed point";
    EXPECT_LT(enemy.health->GetCurrentHp(), before) << "its touch dealt the skill's damage";
    // The contact frame already made the first of the push's 10 steps, so 9 more complete the 4
    // units.
    world.StepFrames(9, kFrame);
    EXPECT_NEAR(boomerang.object().position().x, reachedAt + 4.f, 1e-3f) << "4 units on from the touch";
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
