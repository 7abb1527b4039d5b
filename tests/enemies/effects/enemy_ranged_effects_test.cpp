// The ranged steps of enemy moves: the zap, rapid fire and the projectile fan.
#include "enemies/effects/add_projectile_spread_effect.h"
#include "enemies/effects/add_spell_rotation_effect.h"
#include "abilities/visuals/line_connector.h"
#include "abilities/visuals/line_connector_so.h"
#include "enemies/effects/add_zap_shot_effect.h"
#include "enemies/effects/apply_rapid_fire_effect.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "engine/core/time.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/utils.h"
#include "tests/enemies/effects/enemy_attack_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Duskreach::Enemies::Effects {
namespace {

using Engine::Vec3;
using Testing::EnemyAttackFixture;

// Notes the game time of each shot instead of launching anything, so a test can work with the gaps
// between shots as well as their number.
class RapidFireUser : public Engine::Component, public Combat::IRangedEntity {
public:
    std::vector<float> shots;
    void PerformRangedAttack() override { shots.push_back(Engine::Time::time()); }
    // The fire point and the target are both the object's own position, so this user gives no
    // direction of its own. The tests that use it look only at when it fires.
    Vec3 GetFirePoint() const override { return object().position(); }
    Vec3 GetRangedTarget() const override { return object().position(); }
    Engine::Object* GetTransform() const override { return &object(); }
};

// Adds a ranged user, a target and a completion counter to the attack fixture. The counter is
// shared by the effects a test starts, so two effects that both complete leave it at 2.
class EnemyRangedEffectsTest : public EnemyAttackFixture {
public:
    // A ranged user that records when it fires.
    Engine::Object& Shooter() {
        Engine::Object& o = world.CreateObject("Shooter");
        o.AddComponent<Combat::CombatEvents>();
        // Health is needed because rapid fire watches for the death of its user, which one test
        // brings about with KillEntity.
        o.AddComponent<Combat::Health>().SetHealth(10);
        o.AddComponent<RapidFireUser>();
        return o;
    }
    int finished = 0;
    Abilities::AbilityEffects::EffectFinished Count() {
        // The callback holds a pointer to the fixture, so it must not be called after the test has
        // ended.
        return [this] { ++finished; };
    }
    // A dummy with a body the zap can find.
    Testing::FightingEntity Dummy(Vec3 at) {
        Testing::FightingEntity dummy = Testing::MakeFightingEntity(world, {.table = &playerTable, .hitPoints = 1000, .name = "Dummy"});
        dummy.object->SetPosition(at);
        // The layer has to match the zap's layer mask, which the tests set to Player. On another
        // layer the zap would pass over the dummy.
        dummy.object->SetLayer(Engine::LayerMask::NameToLayer("Player"));
        dummy.object->AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
        return dummy;
    }
};

// One effect object serves two casters whose zaps are under way together. If it kept the end point
// of a zap in itself, the second would overwrite the first and one of the dummies would stay
// unhurt.
TEST_F(EnemyRangedEffectsTest, AZapBeyondItsRangeEndsExactlyThatFarAndEachZapHitsAtItsOwnEnd) {
    auto zap = std::make_shared<AddZapShotEffect>();
    zap->zapRange = 4.f;
    zap->zapPointRadius = 0.5f;
    zap->zapLayer = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Player"));
    zap->zapParameters.baseDamage = 10.f;
    zap->zapParameters.multiplier = 1.f;
    // The aim is (30, 40) away, a distance of 50 and a direction of (0.6, 0.8). Cut to the range
    // of 4 the offset becomes (2.4, 3.2), which is why x ends at 1 + 2.4.
    const Vec3 end = zap->ZapEnd({1.f, 1.f, 0.f}, {1.f + 30.f, 1.f + 40.f, 0.f});
    EXPECT_NEAR((end - Vec3{1.f, 1.f, 0.f}).Magnitude(), 4.f, 1e-4f);
    EXPECT_NEAR(end.x, 1.f + 2.4f, 1e-4f);
    // A point 1 unit away is within the range, so the zap ends on the point itself and is not
    // stretched to 4.
    EXPECT_EQ(zap->ZapEnd({}, {1.f, 0.f, 0.f}), (Vec3{1.f, 0.f, 0.f}));

    Enemy& left = Spawn({}, {-10.f, 0.f, 0.f});
    Enemy& right = Spawn({}, {10.f, 0.f, 0.f});
    Testing::FightingEntity a = Dummy({-10.f, 4.f, 0.f});
    Testing::FightingEntity b = Dummy({10.f, 4.f, 0.f});
    world.Step(kFrame);
    // The aims lie 9 and 12 units above the casters and the dummies only 4, so the hits depend on
    // both lines being cut back to the range.
    zap->StartEffect(Activation(left.object(), nullptr, {-10.f, 9.f, 0.f}), Count());
    zap->StartEffect(Activation(right.object(), nullptr, {10.f, 12.f, 0.f}), Count());
    // Completion is reported when the zap starts, before its damage. A move therefore doesn't wait
    // for the line to arrive.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(a.health->GetCurrentHp(), 1000) << "the hit lands when the line arrives";
    Seconds(0.5f);
    EXPECT_LT(a.health->GetCurrentHp(), 1000);
    EXPECT_LT(b.health->GetCurrentHp(), 1000);
    EXPECT_EQ(world.Find("ZapLine"), nullptr) << "the lines are gone after the zaps";
}

// With a line kind the zap draws through the scene's pooled line: the hit lands when the line
// arrives, and the line goes back to its pool once it has faded.
TEST_F(EnemyRangedEffectsTest, AZapWithALineKindDrawsThePooledLineAndHitsWhenItArrives) {
    auto zap = std::make_shared<AddZapShotEffect>();
    // Reading the fields from JSON also covers the nested line settings and the list of layer
    // names, which the test above bypasses by setting members directly.
    zap->ReadFields(Engine::Json::parse(R"({
        "zapLayer": ["Player"], "zapRange": 6, "zapPointRadius": 0.6, "connectorKey": "Lines/TestLine",
        "lineConnector": {"lineWidth": 0.1, "connectionSpeed": 20, "lineLifeTime": 0.1, "lineShrinkTime": 0.1, "shrinkAlpha": true},
        "zapParameters": {"baseDamage": 10, "multiplier": 1}})"));
    // Without a line kind the zap would draw its plain line, and the checks on pooled lines below
    // would mean nothing.
    ASSERT_NE(zap->lineConnector, nullptr);
    Enemy& caster = Spawn({}, {0.f, 0.f, 0.f});
    Testing::FightingEntity target = Dummy({0.f, 5.f, 0.f});
    world.Step(kFrame);
    zap->StartEffect(Activation(caster.object(), nullptr, {0.f, 5.f, 0.f}), Count());
    // Passing true also returns inactive children, so lines waiting in the pool come back as well.
    // Only those active in the hierarchy count as shown.
    const auto shownLines = [&] {
        int n = 0;
        for (auto* line : kit.pools->object().GetComponentsInChildren<Abilities::Visuals::LineConnector>(true))
            n += line->object().activeInHierarchy() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownLines(), 1);
    EXPECT_EQ(world.Find("ZapLine"), nullptr) << "no plain line beside the pooled one";
    // After 0.1 s the line has covered 2 of the 5 units. It needs 5 / 20 = 0.25 s, so the next
    // check, at 0.35 s, comes after the arrival.
    Seconds(0.1f);
    EXPECT_EQ(target.health->GetCurrentHp(), 1000) << "5 units at 20 a second: not there yet";
    Seconds(0.25f);
    EXPECT_LT(target.health->GetCurrentHp(), 1000);
    // The life time and the shrink time add 0.2 s to the 0.25 s of travel, so the line is due back
    // at about 0.45 s. The check comes at 0.85 s.
    Seconds(0.5f);
    EXPECT_EQ(shownLines(), 0) << "faded and back in its pool";
}

TEST_F(EnemyRangedEffectsTest, RapidFireShrinksItsIntervalAndCompletesOneIntervalAfterTheLastShot) {
    Engine::Object& shooter = Shooter();
    auto& user = *shooter.GetComponent<RapidFireUser>();
    auto fire = std::make_shared<ApplyRapidFireEffect>();
    // Only the number of shots is set here, so the expected waits rest on the effect's default
    // interval and its default shrink per shot.
    fire->numberOfShots = 5;
    fire->projectileData = kit.kind;
    fire->StartEffect(Activation(shooter, player.object, {3.f, 0.f, 0.f}), Count());
    while (finished == 0 && Engine::Time::time() < 10.f) world.Step(kFrame);
    // The waits add up to 1 + 0.9 + 0.8 + 0.7 + 0.6 = 4 s. The loop gives up at 10 s, so a fire
    // that doesn't complete fails here and doesn't hang the run.
    ASSERT_EQ(finished, 1);
    ASSERT_EQ(user.shots.size(), 5u);
    const float waits[] = {1.f, 0.9f, 0.8f, 0.7f};
    // A shot can only fall on a frame, and a frame is about 0.017 s, so the tolerance of 0.02
    // allows a shot to be one frame off.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(user.shots[i + 1] - user.shots[i], waits[i], 0.02f) << i;
    // The last wait of 0.6 s comes before completion.
    EXPECT_NEAR(Engine::Time::time() - user.shots[4], 0.6f, 0.03f);
}

TEST_F(EnemyRangedEffectsTest, RapidFireStopsAndCompletesWhenItsUserDies) {
    Engine::Object& shooter = Shooter();
    auto& user = *shooter.GetComponent<RapidFireUser>();
    auto fire = std::make_shared<ApplyRapidFireEffect>();
    fire->numberOfShots = 5;
    fire->StartEffect(Activation(shooter, player.object, {3.f, 0.f, 0.f}), Count());
    // The shots come at about 0 s and 1 s, and the third is due at 1.9 s. At 1.5 s the user is in
    // the middle of a wait.
    Seconds(1.5f);
    ASSERT_EQ(user.shots.size(), 2u);
    shooter.GetComponent<Combat::Health>()->KillEntity();
    // This runs to 2.5 s, past the time of the third shot, so an unchanged count shows that the
    // death ended the series. The move must still report completion, and just once.
    Seconds(1.f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(user.shots.size(), 2u);
}

TEST_F(EnemyRangedEffectsTest, AFanOfThreeLeavesAtMinusTwentyZeroAndTwentyOrTheReverseClockwise) {
    auto fan = std::make_shared<AddProjectileSpreadEffect>();
    fan->numberOfProjectiles = 3;
    fan->stepAngleSpread = 20.f;
    const float anticlockwise[] = {-20.f, 0.f, 20.f};
    for (int i = 0; i < 3; ++i) {
        // Three shots 20 degrees apart span 40, so shot i leaves at -20 + 20 * i and the middle
        // one goes straight at the aim. The clockwise order is the same fan with the signs turned.
        EXPECT_FLOAT_EQ(fan->ShotAngle(i, false), anticlockwise[i]);
        EXPECT_FLOAT_EQ(fan->ShotAngle(i, true), -anticlockwise[i]);
    }
    // Fired for real from an enemy at the origin toward the right.
    fan->projectileData = kit.kind;
    fan->randomizeDirection = false;
    Enemy& enemy = Spawn();
    // Aimed level with the enemy's fire point, straight to the right of it.
    const Vec3 fire = enemy.object().GetComponent<Combat::IRangedEntity>()->GetFirePoint();
    // The aim is taken from the fire point and not from the body's position. A difference in
    // height between the two would otherwise tilt the whole fan.
    fan->StartEffect(Activation(enemy.object(), player.object, fire + Vec3{5.f, 0.f, 0.f}), Count());
    EXPECT_EQ(finished, 1);
    std::vector<float> angles;
    for (auto* shot : kit.ActiveShots()) {
        // No frame has run since the effect started, so these offsets show where the shots were
        // placed and not how far they flew.
        const Vec3 offset = shot->object().position() - enemy.object().position();
        angles.push_back(Foundation::Utils::GetAngleFromVector(offset));
    }
    // The active shots need not come in firing order, so the angles are sorted before they are
    // compared with the rising list.
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angles[i], anticlockwise[i], 0.5f);
}

TEST_F(EnemyRangedEffectsTest, ASpinFacingTheAimedPointStartsFromEachEnemysOwnAngleAndLeavesTheAssetAsItWas) {
    auto spin = std::make_shared<AddSpellRotationEffect>();
    // Half of this angle is added to the aim, so that the 90 degree sweep is centred on the aimed
    // point. That is the 45 in the expectations below.
    spin->spinSettings.angle = 90.f;
    spin->dynamicStartRotation = true;
    Enemy& a = Spawn({}, {0.f, 0.f, 0.f});
    Enemy& b = Spawn({}, {0.f, 10.f, 0.f});
    std::vector<float> starts;
    auto ca = a.combatEvents->OnEnemyAbilitySpin.Subscribe(
        [&](const Foundation::SpinSettings& s, EnemyAction, float, bool) { starts.push_back(s.startRotation.z); });
    auto cb = b.combatEvents->OnEnemyAbilitySpin.Subscribe(
        [&](const Foundation::SpinSettings& s, EnemyAction, float, bool) { starts.push_back(s.startRotation.z); });
    spin->StartEffect(Activation(a.object(), nullptr, {0.f, 5.f, 0.f}), Count());
    spin->StartEffect(Activation(b.object(), nullptr, {5.f, 10.f, 0.f}), Count());
    ASSERT_EQ(starts.size(), 2u);
    // The first enemy aims straight up, at 90 degrees, and starts at 135. The second aims right,
    // at 0, and starts at 45.
    EXPECT_NEAR(starts[0], 90.f + 45.f, 1e-3f);
    EXPECT_NEAR(starts[1], 0.f + 45.f, 1e-3f);
    // The settings belong to the effect both enemies share. Writing a start angle into them would
    // carry one enemy's aim over to the next.
    EXPECT_EQ(spin->spinSettings.startRotation, (Vec3{}));
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace Duskreach::Enemies::Effects
