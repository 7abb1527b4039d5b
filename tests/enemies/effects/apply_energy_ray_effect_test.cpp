/*
 * Checks the energy ray in two ways: by calling StrikeRay directly with a centre and a direction,
 * and by running StartEffect through its charge time. Standing builds a target whose feet carry a
 * collider on the layer that Ray puts in the effect's mask, so the tag alone separates a valid hit
 * box from a plain trigger. Hits are read back as hit points falling below 1000.
 */
#include "enemies/effects/apply_energy_ray_effect.h"

#include "combat/health.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/settings.h"
#include "tests/enemies/effects/enemy_attack_fixture.h"

namespace Duskreach::Enemies::Effects {
namespace {

using Engine::Vec3;
using Testing::EnemyAttackFixture;

class ApplyEnergyRayEffectTest : public EnemyAttackFixture {
public:
    // A fighter whose feet hit box (or, untagged, a plain trigger) stands at the position.
    Testing::FightingEntity Standing(Vec3 at, bool groundHitbox = true) {
        Testing::FightingEntity f = Testing::MakeFightingEntity(world, {.table = &playerTable, .hitPoints = 1000, .name = "Standing"});
        f.object->SetPosition(at);
        Engine::Object& feet = world.CreateObject("Feet", f.object);
        if (groundHitbox) feet.SetTag(std::string(Foundation::Settings::groundHitbox));
        feet.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
        feet.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
        return f;
    }
    std::shared_ptr<ApplyEnergyRayEffect> Ray(float width, float length) {
        auto ray = std::make_shared<ApplyEnergyRayEffect>();
        ray->indicatorSize = {width, length, 1.f};
        ray->layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("GroundHitbox"));
        ray->damageParameters.baseDamage = 10.f;
        ray->damageParameters.multiplier = 1.f;
        return ray;
    }
};

TEST_F(ApplyEnergyRayEffectTest, ARayHitsTheGroundHitBoxesAlongItsLengthOnly) {
    Enemy& enemy = Spawn({}, {0.f, -10.f, 0.f});
    auto* caster = enemy.object().GetComponent<Combat::EntityStats>();
    Testing::FightingEntity near = Standing({1.5f, 0.f, 0.f});
    Testing::FightingEntity far = Standing({4.f, 0.f, 0.f});
    Testing::FightingEntity untagged = Standing({-1.f, 0.f, 0.f}, false);
    world.Step(kFrame);
    // The length of 6 is centred on the origin, so the ray spans x from -3 to 3. The target at 1.5
    // is hit and the one at 4 is out of reach. The untagged one at -1 lies inside the ray and on
    // the right layer, yet does not count, so the return value is 1.
    EXPECT_EQ(Ray(0.6f, 6.f)->StrikeRay({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, caster), 1);
    EXPECT_LT(near.health->GetCurrentHp(), 1000);
    EXPECT_EQ(far.health->GetCurrentHp(), 1000);
    EXPECT_EQ(untagged.health->GetCurrentHp(), 1000);
    // A ray of no length is a circle of half its width about the centre.
    EXPECT_EQ(Ray(0.6f, 0.f)->StrikeRay({4.2f, 0.f, 0.f}, {0.f, 1.f, 0.f}, caster), 1);
    EXPECT_LT(far.health->GetCurrentHp(), 1000);
}

TEST_F(ApplyEnergyRayEffectTest, AChargedRayStrikesAfterItsTelegraphEvenWhenTheEnemyDies) {
    Enemy& enemy = Spawn({}, {0.f, -10.f, 0.f});
    Testing::FightingEntity target = Standing({3.f, 3.f, 0.f});
    world.Step(kFrame);
    auto ray = Ray(0.6f, 4.f);
    ray->indicatorPoolKey = kRayKey;
    ray->rayChargeDuration = 0.5f;
    int finished = 0;
    // The point passed is the origin, more than 4 units from the target at (3, 3), so a ray of
    // length 4 centred there would miss. The later hit therefore depends on the target handed over
    // here. Completion is reported at once, not after the charge.
    ray->StartEffect(Activation(enemy.object(), target.object, {}), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ActiveTelegraphs().size(), 1u);
    enemy.object().GetComponent<Combat::Health>()->KillEntity();
    // 0.3 s is short of the 0.5 s charge and the second wait brings it to 0.6 s, so the strike
    // must fall between the two checks.
    Seconds(0.3f);
    EXPECT_EQ(target.health->GetCurrentHp(), 1000);
    Seconds(0.3f);
    EXPECT_LT(target.health->GetCurrentHp(), 1000);
    EXPECT_TRUE(ActiveTelegraphs().empty());
}

}  // namespace
}  // namespace Duskreach::Enemies::Effects
