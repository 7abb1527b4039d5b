/*
 * Fires laser beams from a pool and reads their line, hitbox, rotation and damage components at
 * chosen moments of their life. A beam grows, holds, shrinks towards its tip and switches off,
 * with the times taken from a ProjectileData that the fixture copies from the kit, so a test can
 * change it freely before calling Fire. The launch already takes one growth step, so after n world
 * frames a beam has grown for n + 1 steps of 0.05 s. The frame counts in the tests rest on that.
 */
#include "abilities/projectiles/laser_projectile.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/line_renderer.h"
#include "support/element_kit.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.05f;

class LaserProjectileTest : public ::testing::Test {
protected:
    LaserProjectileTest() {
        // A copy of its own keeps changes to the beam out of the kit's kind, and the shared
        // pointer lets a test watch how long the kind stays alive.
        beam = std::make_shared<ProjectileData>(*kit.kind);
        beam->projectileKeys = {Testing::ProjectileKit::kLaserKey};
        beam->range = 6.f;
        beam->laserWidth = 1.f;
        beam->laserGrowthTime = 1.f;
        beam->laserLifeTime = 1.f;
        // Growth, life and shrink add up to 1 + 1 + 0.5 = 2.5 s, the lifetime that a test below
        // expects.
        beam->laserShrinkTime = 0.5f;
        beam->projectileColliderSize = {0.f, 0.f};
        beam->Initialize();
        world.Step(kFrame);  // launches below take a known frame time for their first step
    }
    LaserProjectile& Fire(Vec3 direction = {1.f, 0.f, 0.f}, Engine::Object* owner = nullptr) {
        auto* laser = kit.pools->GetFromPool<LaserProjectile>(Testing::ProjectileKit::kLaserKey, {});
        EXPECT_NE(laser, nullptr);
        // Without an owner argument the player fires. The owner matters because its stats settle
        // an adaptive damage type, and an owner without a stat sheet stops the launch.
        laser->InitialiseProjectile(beam.get(), owner ? owner : player.object, nullptr, direction, nullptr,
                                    Player::SkillAction::A, Player::PassiveCategory::None, nullptr);
        return *laser;
    }
    static Engine::LineRenderer& Line(LaserProjectile& laser) { return *laser.object().GetComponent<Engine::LineRenderer>(); }
    static Engine::BoxCollider& Box(LaserProjectile& laser) { return *laser.object().GetComponent<Engine::BoxCollider>(); }

    Engine::World world;
    Testing::ProjectileKit kit{world};
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::shared_ptr<ProjectileData> beam;
};

TEST_F(LaserProjectileTest, AGrowthTimeOfZeroGivesFullLengthAndWidthOnTheFirstGrowthFrame) {
    beam->laserGrowthTime = 0.f;
    LaserProjectile& laser = Fire();
    // No world step comes before these checks, so the full size must already be there when the
    // launch returns. The offset of 3 is half the length of 6, which puts the near edge of the box
    // at the origin.
    EXPECT_FLOAT_EQ(Line(laser).GetPosition(1).x, 6.f);
    EXPECT_FLOAT_EQ(Line(laser).startWidth(), 1.f);
    EXPECT_FLOAT_EQ(Box(laser).size().x, 6.f);
    EXPECT_FLOAT_EQ(Box(laser).size().y, 1.f);
    EXPECT_FLOAT_EQ(Box(laser).offset().x, 3.f) << "the hitbox spans the beam from its origin";
}

TEST_F(LaserProjectileTest, TheWidthGrowsByTheMultiplierSoItIsFullAtAQuarterOfTheGrowth) {
    struct Case {
        float multiplier;
        int frames;  // after the launch's own growth step
        float length;
        float width;
    } cases[] = {
        {4.f, 2, 0.15f * 6.f, 0.6f},  // 0.15 s of 1 s
        {4.f, 4, 0.25f * 6.f, 1.f},   // a quarter: full width
        {4.f, 9, 0.5f * 6.f, 1.f},
        {1.f, 9, 0.5f * 6.f, 0.5f},   // width with the length
    };
    for (const Case& c : cases) {
        beam->laserWidthGrowthTimeMultiplier = c.multiplier;
        LaserProjectile& laser = Fire();
        // Two frames plus the launch step are 0.15 s of a 1 s growth: the length is 0.15 * 6 = 0.9
        // and the width 4 * 0.15 = 0.6. At 0.5 s the multiplier would give 2, but the width stays
        // at its full value of 1.
        world.StepFrames(c.frames, kFrame);
        EXPECT_NEAR(Line(laser).GetPosition(1).x, c.length, 1e-4f) << c.multiplier << " after " << c.frames;
        EXPECT_NEAR(Line(laser).startWidth(), c.width, 1e-4f) << c.multiplier << " after " << c.frames;
        EXPECT_NEAR(Box(laser).size().y, c.width, 1e-4f);
        // Switched off so that the beam of one case does not go on growing beside that of the
        // next.
        laser.object().SetActive(false);
    }
}

TEST_F(LaserProjectileTest, ItGrowsHoldsShrinksTowardsItsTipAndSwitchesOff) {
    LaserProjectile& laser = Fire();
    EXPECT_FLOAT_EQ(laser.GetLaserProjectileLifeTime(), 2.5f);
    world.StepFrames(19, kFrame);  // 1 s of growth
    EXPECT_FLOAT_EQ(Line(laser).GetPosition(1).x, 6.f);
    // Now 41 steps, or 2.05 s, have passed: growth and hold end at 2 s, so the shrink has just
    // begun.
    world.StepFrames(21, kFrame);  // past the lifetime, into the shrink
    ASSERT_TRUE(laser.object().activeSelf());
    EXPECT_FALSE(Box(laser).enabled()) << "no hurt while shrinking by default";
    EXPECT_GT(Line(laser).GetPosition(0).x, 0.f) << "the beam retracts towards its tip";
    EXPECT_LT(Line(laser).startWidth(), 1.f);
    // With 53 steps in all, 2.65 s, the beam is past its 2.5 s. The margin keeps the check clear
    // of rounding in the summed frame times.
    world.StepFrames(12, kFrame);
    EXPECT_FALSE(laser.object().activeSelf());
}

TEST_F(LaserProjectileTest, ABeamKeepsItsKindAliveUntilItSwitchesOffThoughItsLauncherLetsGo) {
    // A weak pointer watches the kind without keeping it alive, so after the reset below something
    // other than the fixture must own it.
    const std::weak_ptr<ProjectileData> watched = beam;
    LaserProjectile& laser = Fire();
    beam.reset();
    world.StepFrames(52, kFrame);  // its whole life reads the kind
    EXPECT_FALSE(watched.expired());
    EXPECT_FALSE(laser.object().activeSelf());
}

TEST_F(LaserProjectileTest, ASweepGoesFromHalfTheAngleAboveTheAimToHalfBelowWhenClockwise) {
    beam->hasLaserRotation = true;
    // The sweep is centred on the aim: 90 degrees run from +45 to -45, or the other way round when
    // counterclockwise.
    beam->laserSpinSettings.angle = 90.f;
    beam->laserSpinSettings.duration = 1.f;
    beam->laserSpinSettings.numberOfLoops = 1;
    struct Case {
        bool clockwise;
        float from;
        float to;
    } cases[] = {{true, 45.f, -45.f}, {false, -45.f, 45.f}};
    for (const Case& c : cases) {
        beam->laserSpinSettings.clockwise = c.clockwise;
        LaserProjectile& laser = Fire({1.f, 0.f, 0.f});
        EXPECT_NEAR(laser.object().rotationZ(), c.from, 1e-3f) << c.clockwise;
        // Half of the 1 s sweep, so the beam has turned 45 degrees and lies on the aim.
        world.StepFrames(10, kFrame);
        EXPECT_NEAR(laser.object().rotationZ(), 0.f, 1e-3f) << "through the aim half way";
        // This makes 21 frames, or 1.05 s, one more than the sweep needs. After its single loop
        // the beam has to rest at the end angle and not start over.
        world.StepFrames(11, kFrame);
        EXPECT_NEAR(laser.object().rotationZ(), c.to, 1e-3f) << c.clockwise;
        laser.object().SetActive(false);
    }
}

TEST_F(LaserProjectileTest, InContactModeAnEnemyStandingInTheBeamIsHitAgainEveryCooldown) {
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO enemyTable = Testing::MakeLevelTable({{Combat::Stats::HP, {1000}}});
    Testing::FightingEntity enemy =
        Testing::MakeFightingEntity(world, {.table = &enemyTable, .hitPoints = 100000, .name = "Enemy"});
    Testing::AddBody(enemy, elements, {.position = {3.f, 0.f}});
    enemy.object->AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
    // The beam reaches the enemy at x = 3 at once and lasts 5 s, longer than the three seconds
    // sampled below.
    beam->laserGrowthTime = 0.f;
    beam->laserLifeTime = 5.f;
    beam->contactCooldown = 1.f;
    LaserProjectile& laser = Fire();
    ASSERT_TRUE(laser.object().GetComponent<Combat::ContactDamageDealer>()->enabled());
    EXPECT_FALSE(laser.object().GetComponent<Combat::DamageSource>()->enabled());
    std::vector<int> hp;
    for (int second = 0; second < 3; ++second) {
        // Twenty frames are 1 s, one cooldown, so each sample must show at least one more hit than
        // the sample before.
        world.StepFrames(20, kFrame);
        hp.push_back(enemy.health->GetCurrentHp());
    }
    EXPECT_LT(hp[0], 100000);
    EXPECT_LT(hp[1], hp[0]) << "hit again after a cooldown";
    EXPECT_LT(hp[2], hp[1]);
    // Hit mode: the damage source hits on entry only.
    beam->contactDamage = false;
    // The contact beam has to go first, or its repeated hits would also lower the health measured
    // for the second beam.
    laser.object().SetActive(false);
    LaserProjectile& once = Fire();
    EXPECT_TRUE(once.object().GetComponent<Combat::DamageSource>()->enabled());
    EXPECT_FALSE(once.object().GetComponent<Combat::ContactDamageDealer>()->enabled());
    world.StepFrames(2, kFrame);
    const int afterEntry = enemy.health->GetCurrentHp();
    EXPECT_LT(afterEntry, hp[2]);
    // Two more seconds are twice the cooldown, and the beam is still within its 5 s life, so
    // unchanged health means that standing in it does not hurt again.
    world.StepFrames(40, kFrame);
    EXPECT_EQ(enemy.health->GetCurrentHp(), afterEntry);
}

TEST_F(LaserProjectileTest, TwoBeamsOfOneKindNeverShareAResolvedDamageRecord) {
    beam->contactDamage = false;
    // Works on a copy and sets it back, which leaves the kind with a type that is settled at
    // launch from the owner's stats: ATK 50 over MAG 5 becomes Physical, the reverse Magical.
    Combat::DamageParameters adaptive = beam->GetDamageParameters();
    adaptive.damageType = Combat::DamageType::Adaptive;
    beam->SetDamageParameters(adaptive);
    Combat::EntityStatsProgressionSO fighterTable =
        Testing::MakeLevelTable({{Combat::Stats::ATK, {50}}, {Combat::Stats::MAG, {5}}});
    Combat::EntityStatsProgressionSO casterTable =
        Testing::MakeLevelTable({{Combat::Stats::ATK, {5}}, {Combat::Stats::MAG, {50}}});
    Testing::FightingEntity fighter = Testing::MakeFightingEntity(world, {.table = &fighterTable, .name = "Fighter"});
    Testing::FightingEntity caster = Testing::MakeFightingEntity(world, {.table = &casterTable, .name = "Caster"});
    LaserProjectile& first = Fire({1.f, 0.f, 0.f}, fighter.object);
    // Both beams are launched before either is read. If they shared one record, the caster's
    // launch would overwrite the type settled for the fighter.
    LaserProjectile& second = Fire({1.f, 0.f, 0.f}, caster.object);
    ASSERT_NE(&first, &second);
    EXPECT_EQ(first.object().GetComponent<Combat::DamageSource>()->damageParameters().damageType, Combat::DamageType::Physical);
    EXPECT_EQ(second.object().GetComponent<Combat::DamageSource>()->damageParameters().damageType, Combat::DamageType::Magical);
    EXPECT_NE(&first.damageParameters(), &beam->GetDamageParameters());
    EXPECT_EQ(beam->GetDamageParameters().damageType, Combat::DamageType::Adaptive) << "the kind keeps its designer type";
}

TEST_F(LaserProjectileTest, AnOwnerWithoutAStatSheetFiresNothing) {
    // The capture starts before the launch, since the message is logged during it.
    Testing::LogCapture log;
    Engine::Object& stranger = world.CreateObject("Stranger");
    LaserProjectile& laser = Fire({1.f, 0.f, 0.f}, &stranger);
    EXPECT_FALSE(laser.object().activeSelf());
    EXPECT_TRUE(log.Contains("Owner does not have EntityStats component or owner is null"));
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
