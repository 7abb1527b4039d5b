/*
 * Starts a pull step around an aimed point and checks where bodies at different distances end up.
 * The layer mask and the activation's width decide which bodies are taken, and pullDistance
 * decides whether a body goes onto the point or stops short of it. The step completes at once, and
 * the bodies move over the following frames.
 */
#include "abilities/effects/add_pull_force_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec3;

TEST(AddPullForceEffectTest, ANearTargetGoesOntoThePullPointAndAFarOneStopsExactlyPullDistanceAway) {
    Engine::World world;
    const int enemyLayer = Engine::LayerMask::NameToLayer("Enemy");
    auto body = [&](Vec3 at, int layer) -> Engine::Object& {
        Engine::Object& o = world.CreateObject("Body");
        o.SetLayer(layer);
        o.SetPosition(at);
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
        return o;
    };
    // Away from the origin, so that results measured from the world's centre would not pass.
    const Vec3 point{1.f, 1.f, 0.f};
    Engine::Object& near = body(point + Vec3{0.5f, 0.f, 0.f}, enemyLayer);
    Engine::Object& far = body(point + Vec3{3.f, 4.f, 0.f}, enemyLayer);  // 5 away
    // At 2 it is inside the width and farther than pullDistance, so if its layer were on the mask
    // it would be moved.
    Engine::Object& other = body(point + Vec3{2.f, 0.f, 0.f}, 0);         // not on the mask
    Engine::Object& outside = body(point + Vec3{8.f, 0.f, 0.f}, enemyLayer);
    Engine::Object& user = world.CreateObject("User");
    world.Step(0.02f);

    auto effect = AbilityFactory::ReadAbilityEffect(
        Engine::Json{{"type", "AddPullForceEffect"}, {"pullDistance", 1.5}, {"pullDuration", 0.2}, {"layerMask", {"Enemy"}}});
    auto data = std::make_shared<AbilityData>(&user, point);
    // Reaches the body 5 away but not the one 8 away.
    data->abilityWidth = 6.f;
    int finished = 0;
    effect->StartEffect(data, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "at once";
    // 0.3 s, longer than the pull's 0.2 s.
    world.StepFrames(15, 0.02f);

    EXPECT_NEAR((near.position() - point).Magnitude(), 0.f, 1e-4f) << "within pullDistance: onto the point";
    // The offset (3, 4) has length 5 and direction (0.6, 0.8). At 1.5 from the point that is (0.9,
    // 1.2), so the body ends at (1.9, 2.2).
    EXPECT_NEAR(far.position().x, point.x + 0.6f * 1.5f, 1e-4f) << "along its own line";
    EXPECT_NEAR(far.position().y, point.y + 0.8f * 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(other.position().x, point.x + 2.f) << "another layer stays";
    EXPECT_FLOAT_EQ(outside.position().x, point.x + 8.f) << "beyond the activation's width stays";
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
