/*
 * Launches lobbed projectiles in a simulated world and checks where they land, how high they rise,
 * when their hitbox opens and what a contact or a landing leaves behind. Changes to the shared
 * kind go in before the throw, because the launch already fixes the landing point and takes the
 * first step. The tests then step the world and read the shot, its shadow, the active impacts and
 * a recording effect. Contacts are made by calling the trigger handler by hand.
 */
#include "abilities/projectiles/ballistic_projectile.h"

#include "abilities/ability_data.h"
#include "abilities/ability_effect.h"
#include "engine/physics/shape_colliders.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_zone.h"
#include "combat/health.h"
#include "foundation/pools/pool_object_component.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.02f;

// Records each start with what the landing looked like at that moment.
class ZoneRecorder : public AbilityEffects::AbilityEffect {
public:
    void StartEffect(const std::shared_ptr<AbilityData>& data, AbilityEffects::EffectFinished) override {
        ++starts;
        user = data->GetUser();
        target = data->GetTarget();
        point = data->targetPoint;
        if (watched) watchedActiveAtStart = watched->object().activeSelf();
    }
    int starts = 0;
    Engine::Object* user = nullptr;
    Engine::Object* target = nullptr;
    Vec3 point{};
    BallisticProjectile* watched = nullptr;
    // Starts as true, so a zone that never started, or one with nothing to watch, cannot pass for
    // one that started after the shot was gone.
    bool watchedActiveAtStart = true;
};

class BallisticProjectileTest : public ::testing::Test {
protected:
    // The lob is a copy of the kit's kind, so the fields set here and in the tests leave kit.kind
    // as it was. With the curve at 1 and a peak of 2, the shot is lifted 2 units at half time.
    BallisticProjectileTest() {
        lob = std::make_shared<ProjectileData>(*kit.kind);
        lob->projectileKeys = {Testing::ProjectileKit::kBallisticKey};
        lob->ballisticDuration = 1.f;
        lob->ballisticPeakHeightY = 2.f;
        lob->ballisticAnimCurve.keys = {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}};
        lob->Initialize();
        world.Step(kFrame);  // the launches below step with a known frame time
        targetObject = &world.CreateObject("Target");
    }
    // With a null target the kind's reach sets the length instead of the target's distance. The
    // launch itself moves the shot by one frame, so the returned shot is already 0.02 s into its
    // flight.
    BallisticProjectile& Throw(Vec3 direction, Engine::Object* target, Vec3 from = {}) {
        auto* shot = kit.pools->GetFromPool<BallisticProjectile>(Testing::ProjectileKit::kBallisticKey, from);
        EXPECT_NE(shot, nullptr);
        shot->InitialiseProjectile(lob.get(), player.object, target, direction, nullptr, Player::SkillAction::A,
                                   Player::PassiveCategory::None, nullptr);
        return *shot;
    }
    Engine::Collider& Other(const char* tag, Vec3 at) {
        Engine::Object& o = world.CreateObject(tag);
        o.SetTag(tag);
        o.SetPosition(at);
        return o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
    }
    // Steps until the throw ends; the frames it took.
    int FlyOut(BallisticProjectile& shot, int limit = 200) {
        // The default cap of 200 frames is 4 s, four times the lob's flight, so a shot that does
        // not end gives back the limit itself instead of hanging the test.
        int frames = 0;
        while (shot.object().activeSelf() && frames < limit) {
            world.Step(kFrame);
            ++frames;
        }
        return frames;
    }

    // Members are built in this order and destroyed in reverse: the kit and the player need the
    // world, and the player is given the table's address. The constructor body runs last and can
    // use them all.
    Engine::World world;
    Testing::ProjectileKit kit{world};
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::shared_ptr<ProjectileData> lob;
    Engine::Object* targetObject = nullptr;
};

TEST_F(BallisticProjectileTest, TheThrowGoesTheTargetsDistanceAlongItsDirectionButNeverShorterThanTheShortestThrow) {
    lob->minBallisticTravelDistance = 3.f;
    // Of length 1 already (0.36 + 0.64), so direction times length is the true distance. For the
    // target 6 units behind, the landing point is (1, 1) + (3.6, 4.8) = (4.6, 5.8).
    const Vec3 slanted{0.6f, 0.8f, 0.f};
    struct Case {
        Vec3 direction;
        // Only its length in x and y counts, not where it points: (3, 4, 7) measures 5, while with
        // the depth it would be about 8.6. An offset of length 1 is raised to the minimum of 3.
        Vec3 offset;  // of the target from the thrower
        float length;
    } cases[] = {
        {{1.f, 0.f, 0.f}, {0.f, -1.f, 0.f}, 3.f},  // closer than the shortest throw
        {{1.f, 0.f, 0.f}, {3.f, 4.f, 7.f}, 5.f},   // farther, off the line, depth ignored
        {slanted, {-6.f, 0.f, 0.f}, 6.f},          // behind the thrower still sets the length
        {slanted, {0.f, 3.f, 0.f}, 3.f},           // exactly the shortest throw
    };
    for (const Case& c : cases) {
        targetObject->SetPosition(Vec3{1.f, 1.f, 0.f} + c.offset);
        BallisticProjectile& shot = Throw(c.direction, targetObject, {1.f, 1.f, 0.f});
        const Vec3 expected = Vec3{1.f, 1.f, 0.f} + c.direction * c.length;
        EXPECT_NEAR(shot.landingPoint().x, expected.x, 1e-4f) << c.length;
        EXPECT_NEAR(shot.landingPoint().y, expected.y, 1e-4f) << c.length;
        FlyOut(shot);
        ASSERT_FALSE(shot.object().activeSelf());
        const auto impacts = kit.ActiveImpacts();
        ASSERT_FALSE(impacts.empty());
        EXPECT_NEAR(impacts.back()->object().position().x, expected.x, 1e-4f) << "lands exactly on the landing point";
        EXPECT_NEAR(impacts.back()->object().position().y, expected.y, 1e-4f);
    }
}

// The second curve leaves the range 0 to 1 on both sides: unclamped, its 3 would lift the shot by
// 6 units and its -1 would sink it by 2. Clamped, both curves lift by 0 to 2.
TEST_F(BallisticProjectileTest, TheArcRisesTheFullHeightAtItsPeakAndClampsTheCurve) {
    struct Case {
        std::vector<Combat::AnimationCurve::Key> keys;
        float lowest;
    } cases[] = {
        {{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}, 0.f},
        {{{0.f, -1.f}, {0.5f, 3.f}, {1.f, -1.f}}, 0.f},  // below 0 and above 1: clamped
    };
    for (const Case& c : cases) {
        lob->ballisticAnimCurve.keys = c.keys;
        BallisticProjectile& shot = Throw({1.f, 0.f, 0.f}, nullptr);  // range 5 along x
        float highest = -1.f;
        float lowest = 10.f;
        while (shot.object().activeSelf()) {
            // Sampled before the step, so the launch's own move is included. Twenty-five moves of
            // 0.02 s come to 0.5 s, so one sample falls on the peak.
            const float lift = shot.object().position().y;  // the straight line runs along y = 0
            highest = std::max(highest, lift);
            lowest = std::min(lowest, lift);
            EXPECT_EQ(shot.object().position().z, 0.f);
            world.Step(kFrame);
        }
        EXPECT_NEAR(highest, 2.f, 1e-3f) << "the full height at the peak, never more";
        EXPECT_GE(lowest, c.lowest - 1e-6f);
    }
}

TEST_F(BallisticProjectileTest, TheHitboxOpensForTheLastQuarterUnlessTheKindHitsOnTheWay) {
    for (bool onTheWay : {false, true}) {
        lob->canDamageOnTrajectory = onTheWay;
        BallisticProjectile& shot = Throw({1.f, 0.f, 0.f}, nullptr);
        Engine::CapsuleCollider* capsule = shot.object().GetComponent<Engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        float elapsed = kFrame;  // the launch made the first step
        while (shot.object().activeSelf()) {
            const bool open = capsule->enabled();
            // Times between 0.73 and 0.75 s are left unchecked: frame 36 at 0.72 s must be closed
            // and frame 38 at 0.76 s open, while frame 37 at 0.74 s falls in the gap. The 1e-4
            // absorbs the rounding of the summed frame times.
            if (onTheWay || elapsed >= 0.75f - 1e-4f) {
                EXPECT_TRUE(open) << elapsed;
            } else if (elapsed < 0.75f - kFrame) {
                EXPECT_FALSE(open) << elapsed;
            }
            world.Step(kFrame);
            elapsed += kFrame;
        }
    }
}

TEST_F(BallisticProjectileTest, AContactInTheLastQuarterEndsTheFlightAtTheOtherColliderWithoutAZone) {
    auto zone = std::make_shared<ZoneRecorder>();
    lob->damageZoneOnImpact = true;
    lob->damageZoneEffect = zone;
    BallisticProjectile& shot = Throw({1.f, 0.f, 0.f}, nullptr);
    world.StepFrames(40, kFrame);  // 0.82 s
    shot.OnTriggerEnter(Other("GroundHitbox", {9.f, 9.f, 0.f}));
    shot.OnTriggerEnter(Other("DamageCollider", {9.f, 9.f, 0.f}));
    // A body's solid collider (its hurtbox takes the hit) and a damage area on the floor.
    Engine::Object& solid = world.CreateObject("Solid");
    solid.AddComponent<Combat::Health>();
    shot.OnTriggerEnter(solid.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f}));
    Engine::Collider& floorArea = Other("Untagged", {9.f, 9.f, 0.f});
    floorArea.object().AddComponent<Combat::ContactDamageDealer>();
    floorArea.object().AddComponent<Combat::DamageZone>();
    shot.OnTriggerEnter(floorArea);
    EXPECT_TRUE(shot.object().activeSelf()) << "ground hitboxes, damage colliders, solid bodies and floor areas are passed through";
    EXPECT_TRUE(kit.ActiveImpacts().empty());
    // A trigger collider with Health is a body that can be hit, unlike the wall in the next test.
    // It stands far off a flight that ends at (5, 0), so an impact there can only come from the
    // collider's position.
    Engine::Collider& body = Other("Enemy", {9.f, 8.f, 0.f});
    body.object().AddComponent<Combat::Health>();
    shot.OnTriggerEnter(body);
    EXPECT_FALSE(shot.object().activeSelf());
    ASSERT_EQ(kit.ActiveImpacts().size(), 1u);
    EXPECT_EQ(kit.ActiveImpacts()[0]->object().position(), (Vec3{9.f, 8.f, 0.f})) << "on the body it struck";
    // Another 0.4 s is more than the 0.18 s the flight had left, so a landing that still came
    // would show as a second impact or a zone start.
    world.StepFrames(20, kFrame);
    EXPECT_EQ(zone->starts, 0);
    EXPECT_EQ(kit.ActiveImpacts().size(), 1u) << "no landing after the contact";
}

// A room's walls are one collider on the room's root; an impact drawn at the collider's
// object would show at the room's corner, far from the shot.
TEST_F(BallisticProjectileTest, AShotThatStrikesAWallBreaksWhereItIs) {
    BallisticProjectile& shot = Throw({1.f, 0.f, 0.f}, nullptr);
    world.StepFrames(40, kFrame);
    // Kept from before the contact to compare the impact with. The wall's object stands at the
    // origin, more than 4 units away by now.
    const Vec3 at = shot.object().position();
    shot.OnTriggerEnter(Other("Untagged", {0.f, 0.f, 0.f}));
    EXPECT_FALSE(shot.object().activeSelf());
    ASSERT_EQ(kit.ActiveImpacts().size(), 1u);
    EXPECT_EQ(kit.ActiveImpacts()[0]->object().position(), at);
}

TEST_F(BallisticProjectileTest, ALandingPlaysOneImpactHidesTheShadowAndThenStartsTheZoneThere) {
    auto zone = std::make_shared<ZoneRecorder>();
    lob->damageZoneOnImpact = true;
    lob->damageZoneEffect = zone;
    lob->projectileShadow = Testing::ProjectileKit::kShadowKey;
    lob->shadowScale = {2.f, 1.f, 1.f};
    targetObject->SetPosition({1.f, 4.f, 0.f});
    BallisticProjectile& shot = Throw({0.f, 1.f, 0.f}, targetObject, {1.f, 0.f, 0.f});
    zone->watched = &shot;
    Foundation::PoolObjectComponent* shadow = shot.shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->object().activeSelf());
    EXPECT_EQ(shadow->object().localScale(), (Vec3{2.f, 1.f, 1.f}));
    // The shadow starts 0.3 below the shot but ends on the landing point itself, so it covers 4.3
    // units where the shot covers 4. After the launch's step it stands at -0.3 + 0.086 = -0.214,
    // and at half time at 1.85.
    EXPECT_NEAR(shadow->object().position().y, -0.3f + 4.3f * kFrame, 1e-4f) << "below the shot, one step along";
    world.StepFrames(24, kFrame);  // half the flight
    EXPECT_NEAR(shadow->object().position().x, 1.f, 1e-4f);
    EXPECT_NEAR(shadow->object().position().y, -0.3f + (4.3f * 0.5f), 1e-3f) << "straight to the landing point";
    FlyOut(shot);
    EXPECT_FALSE(shadow->object().activeSelf());
    EXPECT_EQ(kit.ActiveImpacts().size(), 1u);
    ASSERT_EQ(zone->starts, 1);
    EXPECT_FALSE(zone->watchedActiveAtStart) << "the shot is gone before the zone starts";
    EXPECT_EQ(zone->user, player.object);
    EXPECT_EQ(zone->target, targetObject);
    EXPECT_NEAR(zone->point.x, 1.f, 1e-4f);
    EXPECT_NEAR(zone->point.y, 4.f, 1e-4f);
}

// Measuring the throw to a missing target must not bring the game down: an aimed-point skill
// has no target object. The throw goes the kind's run-time reach instead.
TEST_F(BallisticProjectileTest, AThrowWithoutATargetGoesItsReachAtLeastTheShortestThrow) {
    // The larger of the two sets the length: a reach of 5 against a minimum of 7 gives 7, and 2.5
    // against 1 stays 2.5.
    struct Case {
        float reach;
        float shortest;
        float length;
    } cases[] = {{5.f, 0.f, 5.f}, {5.f, 7.f, 7.f}, {2.5f, 1.f, 2.5f}};
    for (const Case& c : cases) {
        lob->SetRange(c.reach);
        lob->minBallisticTravelDistance = c.shortest;
        BallisticProjectile& shot = Throw({0.f, -1.f, 0.f}, nullptr);
        EXPECT_NEAR(shot.landingPoint().y, -c.length, 1e-4f);
        EXPECT_LT(FlyOut(shot), 200);
        ASSERT_FALSE(kit.ActiveImpacts().empty());
        EXPECT_NEAR(kit.ActiveImpacts().back()->object().position().y, -c.length, 1e-4f);
    }
}

TEST_F(BallisticProjectileTest, APooledShotReusedMidFlightStartsOverWithAFreshShadow) {
    lob->projectileShadow = Testing::ProjectileKit::kShadowKey;
    BallisticProjectile& first = Throw({1.f, 0.f, 0.f}, nullptr);
    Foundation::PoolObjectComponent* firstShadow = first.shadow();
    world.StepFrames(10, kFrame);
    first.object().SetActive(false);  // taken back by its pool
    EXPECT_FALSE(firstShadow->object().activeSelf());
    BallisticProjectile& second = Throw({-1.f, 0.f, 0.f}, nullptr, {2.f, 0.f, 0.f});
    ASSERT_NE(second.shadow(), nullptr);
    EXPECT_TRUE(second.shadow()->object().activeSelf());
    FlyOut(second);
    // From x = 2 a reach of 5 to the left ends at -3. A start or direction left over from the
    // first throw would land elsewhere.
    EXPECT_NEAR(kit.ActiveImpacts().back()->object().position().x, -3.f, 1e-4f);
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
