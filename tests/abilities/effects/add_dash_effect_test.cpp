/*
 * Starts a dash step read from JSON and records what it raises on the player's motion hub. The
 * step turns the user's position and the aim point into a direction in the plane and sends it
 * through OnVelocityMotion together with the character's move speed. The same step is then started
 * for an object that is not the player, which must add no throw yet still call the completion
 * callback.
 */
#include "abilities/effects/add_dash_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/motion_events.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec2;
using Engine::Vec3;

struct Throw {
    Vec2 direction;
    float speed;
};

TEST(AddDashEffectTest, ThrowsThePlayerAlongTheUnnormalisedWayToTheAimAtItsMoveSpeed) {
    Engine::World world;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    auto& motion = player.object->AddComponent<Combat::MotionEvents>();
    player.character->motionEvents = &motion;
    player.character->moveSpeed = 5.f;
    player.object->SetPosition({1.f, 1.f, 0.f});
    world.Step(0.02f);
    // Declared before the connection, so it is destroyed after the connection whose handler writes
    // to it.
    std::vector<Throw> throws;
    Engine::Connection c = motion.OnVelocityMotion.Subscribe([&](Vec2 d, float s) { throws.push_back({d, s}); });

    auto dash = AbilityFactory::ReadAbilityEffect(Engine::Json{{"type", "AddDashEffect"}});
    ASSERT_NE(dynamic_cast<AddDashEffect*>(dash.get()), nullptr);
    int finished = 0;
    // From (1, 1) to (4, 5) the way is (3, 4). Its length of 5 is kept, where a normalised way
    // would be (0.6, 0.8), and the aim's z of 2 plays no part.
    dash->StartEffect(std::make_shared<AbilityData>(player.object, Vec3{4.f, 5.f, 2.f}), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_FLOAT_EQ(throws[0].direction.x, 3.f);
    EXPECT_FLOAT_EQ(throws[0].direction.y, 4.f) << "in the plane, not normalised";
    EXPECT_FLOAT_EQ(throws[0].speed, 5.f);

    // Anything other than the player is left alone, and the step still completes.
    Engine::Object& other = world.CreateObject("Other");
    dash->StartEffect(std::make_shared<AbilityData>(&other, Vec3{4.f, 5.f, 0.f}), [&] { ++finished; });
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(throws.size(), 1u);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
