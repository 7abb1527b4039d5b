/*
 * Builds a small player by hand, a root with a combat event hub and a child holding the hitbox,
 * and plays the same attack step twice. Conditions are sent through the hub, the attack opens the
 * swing, and the damage source is read during the swing and after it.
 */
#include "assembly/attack_strikes.h"

#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"

#include <gtest/gtest.h>

#include <memory>

namespace Duskreach::Player {
namespace {

// A melee step's set-up lasts as long as its swing: the conditions the third step of a chain
// brings must not ride on the next steps, nor add their chances up each time round the chain.
TEST(AttackStrikesTest, TheStepsConditionsEndWithItsSwing) {
    Engine::World world;
    Engine::ObjectTemplate recipe{"Player", [](Engine::Object& root) {
        auto& hub = root.AddComponent<Combat::CombatEvents>();
        Engine::Object& sword = root.world().CreateObject("MeleeHitbox", &root);
        auto& collider = sword.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.9f, .isTrigger = true});
        // The hitbox starts switched off, so that nothing is struck before a swing opens.
        collider.SetEnabled(false);
        sword.AddComponent<Combat::DamageSource>().respondToCombatEvents = true;
        auto& strikes = sword.AddComponent<AttackStrikes>();
        strikes.combatEvents = &hub;
        strikes.hitbox = &collider;
    }};
    Engine::Object& player = world.Instantiate(recipe);
    // One step lets the new components start before the first event is raised.
    world.Step(0.02f);
    auto* hub = player.GetComponent<Combat::CombatEvents>();
    Engine::Object* sword = player.children().front();
    auto* source = sword->GetComponent<Combat::DamageSource>();
    auto* strikes = sword->GetComponent<AttackStrikes>();
    auto knockback = std::make_shared<Combat::ConditionParameters>();
    knockback->canKnockback = true;
    knockback->knockbackChance = 30.f;

    // The second round is the one that shows leftovers: a chance added to the last one would read
    // 60 instead of 30.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The conditions go out before the attack they belong to, so that the swing opens with
        // them.
        hub->InvokeSetConditionParametersEvent(knockback);
        hub->InvokeAutoAttackEvent(3, {1.f, 0.f, 0.f}, 1.f, false);
        ASSERT_TRUE(strikes->swingOpen());
        // Five steps of 0.02 s are 0.1 s, still inside the swing; the six that follow reach 0.22
        // s, when it has to be over.
        world.StepFrames(5, 0.02f);
        ASSERT_NE(source->conditionParameters(), nullptr) << "the swing carries its step's conditions";
        EXPECT_EQ(source->conditionParameters()->knockbackChance, 30.f) << "not added to the last round's";
        world.StepFrames(6, 0.02f);
        EXPECT_FALSE(strikes->swingOpen());
        EXPECT_EQ(source->conditionParameters(), nullptr) << "gone with the swing";
    }
}

}  // namespace
}  // namespace Duskreach::Player
