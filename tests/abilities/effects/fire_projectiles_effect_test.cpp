/*
 * Fires pooled projectiles from an ability step and checks their number, angles, timing and
 * targets. Aim builds the activation data, StartEffect takes it and reports completion through
 * count, and Fired lists the shots that are active at that moment. Shots stay active until they
 * are switched off, so a test that fires more than once clears them in between. The effect and the
 * projectile kit share one projectile kind, and a change made through either is seen by both.
 * Frames advance the game by 0.02 s each.
 */
#include "abilities/effects/fire_projectiles_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/damage_source.h"
#include "combat/ranged_entity.h"
#include "engine/core/random.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/utils.h"
#include "support/element_kit.h"
#include "support/log_capture.h"
#include "support/code_assets.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <set>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Player::SkillAction;
using Projectiles::BaseProjectile;

// The fire point lies 0.5 above the body, so a shot that starts there can be told from one that
// starts at the body itself.
class RangedDouble : public Engine::Component, public Combat::IRangedEntity {
public:
    void PerformRangedAttack() override {}
    Engine::Vec3 GetFirePoint() const override { return object().position() + Engine::Vec3{0.f, 0.5f, 0.f}; }
    Engine::Vec3 GetRangedTarget() const override { return object().position(); }
    Engine::Object* GetTransform() const override { return &object(); }
};

// In degrees, as the tests use it: 0 points right, 90 up and -90 down.
float AngleOf(const BaseProjectile& shot) { return Foundation::Utils::GetAngleFromVector(shot.movingDirection()); }

constexpr const char* kHomingKey = "Projectiles/TestHoming";

// Registers the homing template before returning the row that names it. The call sits in the
// initializer of kit, so the template is there by the time the kit receives its pools.
std::vector<Foundation::PoolManager::Pool> HomingPool() {
    Testing::RegisterCodeAsset("ProjectileTemplate", kHomingKey, Engine::Json{{"homing", true}});
    return {Testing::PreloadedPoolRow(kHomingKey, 4, "BaseProjectile")};
}

class FireProjectilesEffectTest : public ::testing::Test {
protected:
    FireProjectilesEffectTest() {
        // The kind is shared, not copied: upgrades made through the effect can be read from
        // kit.kind, and keys cleared there reach the effect.
        effect->projectile = kit.kind;
        effect->skillAction = SkillAction::B;
        player.object->AddComponent<RangedDouble>();
        player.object->SetLayer(Engine::LayerMask::NameToLayer("Player"));
    }
    std::shared_ptr<AbilityData> Aim(Engine::Vec3 point, int instances = 1, float step = 0.f) {
        auto data = std::make_shared<AbilityData>(player.object, point);
        data->numberOfInstances = instances;
        data->stepAngleSpread = step;
        // Differs from the kind's own range of 5, so a test can tell which of the two a shot was
        // given.
        data->abilityRange = 4.f;
        return data;
    }
    // Started, shot by shot, in the order they left.
    std::vector<BaseProjectile*> Fired() {
        std::vector<BaseProjectile*> out;
        for (BaseProjectile* shot : kit.ActiveShots()) out.push_back(shot);
        return out;
    }
    // A crate is put on the Enemy layer as well, so the layer mask alone lets it through and only
    // the enemy flag sets it apart. The list keeps returned references valid while more bodies are
    // added.
    Testing::FightingEntity& Body(Engine::Vec2 at, bool enemy) {
        bodies.push_back(Testing::MakeFightingEntity(world, {.table = &table, .name = enemy ? "Enemy" : "Crate"}));
        Testing::AddBody(bodies.back(), elements, {.position = at, .enemy = enemy, .layer = "Enemy"});
        return bodies.back();
    }
    void Frames(int n) { world.StepFrames(n, 0.02f); }

    Engine::World world;
    Testing::ProjectileKit kit{world, {.shotPool = 16, .extraPools = HomingPool()}};
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::list<Testing::FightingEntity> bodies;
    std::shared_ptr<FireProjectilesEffect> effect = std::make_shared<FireProjectilesEffect>();
    int finished = 0;
    EffectFinished count = [this] { ++finished; };
};

// The fan is centred on the aim: three shots span 2 x 15 = 30 degrees, so they leave at -15, 0 and
// 15 around a target straight to the right. The angles are rounded to whole degrees, and the
// multiset compares them without regard to order.
TEST_F(FireProjectilesEffectTest, AFanOfThreeWithAStepOf15FiresAtMinus15Then0ThenPlus15) {
    effect->StartEffect(Aim({10.f, 0.f, 0.f}, 3, 15.f), count);
    EXPECT_EQ(finished, 1);
    const auto shots = Fired();
    ASSERT_EQ(shots.size(), 3u);
    std::multiset<int> angles;
    for (BaseProjectile* shot : shots) angles.insert(static_cast<int>(std::lround(AngleOf(*shot))));
    EXPECT_EQ(angles, (std::multiset<int>{-15, 0, 15}));
    for (BaseProjectile* shot : shots) {
        EXPECT_FLOAT_EQ(shot->remainingRange(), 4.f) << "the ability's range";
        EXPECT_EQ(shot->object().GetComponent<Combat::DamageSource>()->skillAction(), SkillAction::B);
    }
}

// A single shot has no fan to spread, so the step of 40 leaves it at exactly 90 degrees. Aiming at
// the player's own position gives a zero vector, which has no angle to fan around, and the shots
// keep a zero direction.
TEST_F(FireProjectilesEffectTest, OneInstanceFliesStraightWhateverTheSpreadAndAnAimAtTheOriginGivesNoDirection) {
    effect->StartEffect(Aim({0.f, 5.f, 0.f}, 1, 40.f), count);
    ASSERT_EQ(Fired().size(), 1u);
    EXPECT_NEAR(AngleOf(*Fired()[0]), 90.f, 1e-3f);
    // Retires the first shot so that Fired shows only those of the next activation.
    Fired()[0]->object().SetActive(false);

    effect->StartEffect(Aim(player.object->position(), 3, 15.f), count);
    for (BaseProjectile* shot : Fired()) EXPECT_EQ(shot->movingDirection(), (Engine::Vec3{}));
}

// The sweep shows in the first shot: it leaves at +15 when the fan runs clockwise and at -15 when
// it runs the other way.
TEST_F(FireProjectilesEffectTest, ARandomDirectionSweepsClockwiseInAboutHalfTheActivations) {
    effect->randomizeDirection = true;
    // The gap between shots leaves just one in the air right after StartEffect, which makes the
    // first angle readable.
    effect->delayBetweenShots = 0.05f;
    // A fixed seed makes the forty draws the same on each run.
    Engine::Random::InitState(7);
    int clockwise = 0;
    for (int i = 0; i < 40; ++i) {
        effect->StartEffect(Aim({10.f, 0.f, 0.f}, 3, 15.f), count);
        ASSERT_EQ(Fired().size(), 1u);
        const float firstAngle = AngleOf(*Fired()[0]);
        EXPECT_NEAR(std::abs(firstAngle), 15.f, 1e-3f);
        if (firstAngle > 0.f) ++clockwise;
        // Ten frames are 0.2 s, enough for the other two shots at 0.05 and 0.1 s to leave. They
        // are then cleared before the next round.
        Frames(10);
        for (BaseProjectile* shot : Fired()) shot->object().SetActive(false);
    }
    // About 20 of 40 are expected. The wide band from 9 to 31 only rules out a direction that is
    // fixed or strongly biased.
    EXPECT_GT(clockwise, 8);
    EXPECT_LT(clockwise, 32);
}

// 99 frames reach 1.98 s and two more reach 2.02 s, so the checks stand one frame to either side
// of the 2 s delay and don't hang on rounding in the summed time.
TEST_F(FireProjectilesEffectTest, CompletionIsReportedBeforeTheFirstShotEvenAfterALongDelay) {
    effect->initialDelay = 2.f;
    effect->fromFirePoint = true;
    // Aimed level with the fire point, so the two shots leave almost flat and their height still
    // tells where they started.
    effect->StartEffect(Aim({10.f, 0.5f, 0.f}, 2, 10.f), count);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Fired().empty());
    Frames(99);
    EXPECT_TRUE(Fired().empty());
    Frames(2);
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_NEAR(Fired()[0]->object().position().y, 0.5f, 0.2f) << "from the fire point";
}

// The data asks for one instance but two shots leave, because projectileNumber sets the count in
// this mode. With the only enemy 20 units away, the shots follow the control direction down at -90
// degrees and not the aimed point to the right.
TEST_F(FireProjectilesEffectTest, AutoTargetWithNothingInRangeFiresAlongTheLastDirection) {
    effect->aquireTargets = true;
    effect->projectileNumber = 2;
    effect->autoLayer = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    player.character->controlDirection = Engine::Vec2{0.f, -1.f};
    Body({20.f, 0.f}, true);  // beyond the kind's range of 5
    // The step follows the placing of the bodies, so that the search runs on a world that has them
    // in place.
    world.Step(0.02f);
    effect->StartEffect(Aim({10.f, 0.f, 0.f}), count);
    ASSERT_EQ(Fired().size(), 2u);
    for (BaseProjectile* shot : Fired()) EXPECT_NEAR(AngleOf(*shot), -90.f, 1e-3f);
}

// The aimed point, the enemy and the crate lie at 180, 90 and 0 degrees, so an angle alone tells
// what a shot was sent at.
TEST_F(FireProjectilesEffectTest, AutoTargetAimsAtThePointOrWithRandomTargetsAtEnemiesOnly) {
    effect->aquireTargets = true;
    effect->projectileNumber = 6;
    effect->autoLayer = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    Body({0.f, 3.f}, true);
    Body({3.f, 0.f}, false);
    world.Step(0.02f);
    effect->StartEffect(Aim({-10.f, 0.f, 0.f}), count);
    // Straight left can come out as 180 or -180, hence the absolute value.
    for (BaseProjectile* shot : Fired()) EXPECT_NEAR(std::abs(AngleOf(*shot)), 180.f, 1e-3f) << "at the aimed point";
    for (BaseProjectile* shot : Fired()) shot->object().SetActive(false);

    effect->randomizeTargets = true;
    effect->StartEffect(Aim({-10.f, 0.f, 0.f}), count);
    // Six draws make a wrong candidate likely to show: if the crate were picked half the time, all
    // six would miss it only once in 64 runs.
    ASSERT_EQ(Fired().size(), 6u);
    for (BaseProjectile* shot : Fired()) EXPECT_NEAR(AngleOf(*shot), 90.f, 1e-3f) << "the enemy, never the crate";
}

// Seeker shots leave towards the aimed point and then turn after a found target.
TEST_F(FireProjectilesEffectTest, AutoTargetedHomingShotsTurnAfterAFoundTarget) {
    // Works on a copy, so kit.kind keeps its own pool keys. Initialize runs after the keys are
    // replaced, which lets it work from the new ones.
    auto homing = std::make_shared<ProjectileData>(*kit.kind);
    homing->projectileKeys = {kHomingKey};
    homing->Initialize();
    effect->projectile = homing;
    effect->aquireTargets = true;
    effect->autoLayer = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    // Each round adds its own enemy and switches it off at the end, so both settings of
    // randomizeTargets face a single target.
    for (bool randomize : {false, true}) {
        effect->randomizeTargets = randomize;
        Body({0.f, 3.f}, true);
        world.Step(0.02f);
        effect->StartEffect(Aim({-10.f, 0.f, 0.f}), count);
        ASSERT_EQ(Fired().size(), 1u) << randomize;
        BaseProjectile* shot = Fired().front();
        Frames(1);
        // The shot leaves to the left with no upward part, so a y above 0.5 after one frame can
        // only come from turning towards the enemy overhead.
        EXPECT_GT(shot->movingDirection().y, 0.5f) << "turned towards the enemy, randomize " << randomize;
        shot->object().SetActive(false);
        bodies.back().object->SetActive(false);
    }
}

// The bare player has a character but no IRangedEntity, which the fixture's player gets from
// RangedDouble. The missing part is logged and stops the shots, but not the completion.
TEST_F(FireProjectilesEffectTest, AutoTargetWithoutARangedEntityFiresNothingButHasCompleted) {
    Testing::LogCapture log;
    effect->aquireTargets = true;
    Testing::FightingEntity bare = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Bare"});
    effect->StartEffect(std::make_shared<AbilityData>(bare.object, Engine::Vec3{1.f, 0.f, 0.f}), count);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RangedEntity component not found in user"));
    EXPECT_TRUE(Fired().empty());
}

// Made without the player flag, the user has no character component. The effect logs that and
// gives up on the shots, but must still call finished.
TEST_F(FireProjectilesEffectTest, AUserThatIsNotThePlayerStillCompletesItsActivation) {
    Testing::LogCapture log;
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    effect->StartEffect(std::make_shared<AbilityData>(enemy.object, Engine::Vec3{1.f, 0.f, 0.f}), count);
    EXPECT_EQ(finished, 1) << "an enemy brain waiting for its move must not stall";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Character component not found in user"));
    EXPECT_TRUE(Fired().empty());
}

// The keys are cleared after the effect already holds the kind, so the missing keys have to be
// noticed when firing.
TEST_F(FireProjectilesEffectTest, AKindWithoutPoolKeysFiresNothingWithAWarning) {
    Testing::LogCapture log;
    kit.kind->projectileKeys.clear();
    effect->StartEffect(Aim({10.f, 0.f, 0.f}, 3, 15.f), count);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "without pool keys"));
}

// Upgrades add to the designer values: damage 10 + 4 = 14 and size 1 + 0.5 = 1.5. They go into a
// runtime copy inside the kind, which lasts for one scene.
TEST_F(FireProjectilesEffectTest, UpgradesGoIntoTheKindAndANewSceneStartsItOver) {
    effect->upgradable = "Bolt";
    DamageSkillData upgrade;
    upgrade.damageParameters.baseDamage = 4.f;
    upgrade.projectileSize = {0.5f, 0.5f, 0.f};
    effect->UpgradeEffect(upgrade);
    EXPECT_FLOAT_EQ(kit.kind->GetDamageParameters().baseDamage, 14.f);
    EXPECT_FLOAT_EQ(kit.kind->GetProjectileSize().x, 1.5f);
    EXPECT_FLOAT_EQ(kit.kind->damageParameters.baseDamage, 10.f) << "the designer values stay";

    DamageSkillData explosion;
    explosion.hasExplosionEffect = true;
    explosion.damageParameters.baseDamage = 100.f;
    // The explosion upgrade also carries 100 damage, which must not reach the shot: the total
    // stays 14 and does not become 114.
    effect->UpgradeEffect(explosion);
    EXPECT_TRUE(kit.kind->HasExplosionOnImpact());
    EXPECT_FLOAT_EQ(kit.kind->GetDamageParameters().baseDamage, 14.f) << "an explosion upgrade adds no damage";

    world.scenes().Register("Next", [](Engine::World&) {});
    world.scenes().Load("Next");
    // No frame runs between the load and this upgrade, so the call itself drops the old values.
    // Damage is 10 + 4 = 14 again, where keeping them would give 18, and the explosion is gone.
    effect->UpgradeEffect(upgrade);
    EXPECT_FLOAT_EQ(kit.kind->GetDamageParameters().baseDamage, 14.f) << "on the designer values again";
    EXPECT_FALSE(kit.kind->HasExplosionOnImpact());
    EXPECT_FLOAT_EQ(kit.kind->GetProjectileSize().x, 1.5f);
}

// The element comes with the activation data and not from the effect. Starting the effect puts the
// matching variant into the shared kind, where the test reads it back by pointer.
TEST_F(FireProjectilesEffectTest, AnActivationElementPicksItsImpactVariant) {
    auto ignis = std::make_shared<ImpactEffectSO>();
    effect->ignisImpactEffect = ignis;
    auto data = Aim({10.f, 0.f, 0.f});
    data->abilityElement = elements.Get(Combat::ElementType::Ignis);
    effect->StartEffect(data, count);
    EXPECT_EQ(kit.kind->GetImpactEffect(), ignis.get());
}

TEST_F(FireProjectilesEffectTest, TheFactoryReadsTheShippedVolley) {
    std::shared_ptr<const Ability> volley = LoadAbility("Abilities/Ranger/Volley");
    ASSERT_NE(volley, nullptr);
    // A plain pointer into the ability's effects, good only while volley is held. If there were
    // several such effects, the last would be kept.
    const FireProjectilesEffect* fire = nullptr;
    for (const auto& e : volley->GetAbilityEffects())
        if (auto* f = dynamic_cast<const FireProjectilesEffect*>(e.get())) fire = f;
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->projectile, nullptr);
    EXPECT_EQ(fire->projectile->GetKey(), "Projectiles/VolleyArrow");
    EXPECT_NE(fire->projectile->GetImpactEffect(), nullptr);
    EXPECT_GT(fire->projectile->speed, 0.f);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
