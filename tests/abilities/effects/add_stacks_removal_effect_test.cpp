// Consuming damage-over-time stacks on the enemies in reach, when a kill changes that set while
// the step is still walking it.
#include "abilities/effects/add_stacks_removal_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_entity.h"
#include "combat/condition_damage_handler.h"
#include "combat/motion_events.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "support/element_kit.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <list>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// Three enemies with 100 hit points stand 1, 1.5 and 2 units from the player, and each takes a hit
// of 1000. The first death shrinks the set in reach from three to two in the middle of the walk,
// yet all three must lose their poison and some health.
TEST(AddStacksRemovalEffectTest, AKillThatShrinksTheEnemiesInReachStillLeavesEveryEnemyConsumed) {
    Engine::World world;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::HP, {100}}, {Combat::Stats::ATK, {10}}});
    Testing::ElementKit kit;
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .hitPoints = 1000, .player = true});
    Engine::Object& p = *player.object;
    p.AddComponent<Combat::MotionEvents>();
    p.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.linearDrag = 0.f});
    p.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f});
    p.SetLayer(Engine::LayerMask::NameToLayer("Player"));
    auto& combat = p.AddComponent<Combat::CombatEntity>();
    combat.autoTargetsLayers = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    std::list<Testing::FightingEntity> enemies;
    for (float x : {1.f, 1.5f, 2.f}) {
        enemies.push_back(Testing::MakeFightingEntity(world, {.table = &table, .hitPoints = 100, .name = "Enemy"}));
        Testing::AddBody(enemies.back(), kit, {.position = {x, 0.f}});
    }
    world.Step(0.02f);
    // No world step follows, so the poison gets no game time to tick or run out before the effect
    // consumes it.
    for (Testing::FightingEntity& e : enemies)
        e.events->InvokeConditionAppliedEvent(Combat::ConditionType::Poison, 5.f, 3.f, {}, player.stats);
    // The search refreshes the set that GetEnemiesInRange returns, so it has to come before the
    // size check and before the effect starts.
    ASSERT_NE(combat.FindClosestTarget(5.f), nullptr);
    ASSERT_EQ(combat.GetEnemiesInRange().size(), 3u);

    // The first kill sends its body back to the pool, and something in the game looks for
    // targets again at once.
    Testing::FightingEntity& first = enemies.front();
    // The handler runs inside the effect's own hit. Switching the body off and searching again
    // changes the set while StartEffect still has enemies left to visit.
    Engine::Connection kill = first.events->OnTakeDamage.Subscribe([&](float, int hp, const Combat::DamageResult&) {
        if (hp > 0) return;
        first.object->SetActive(false);
        combat.FindClosestTarget(5.f);
    });

    AddStacksRemovalEffect step;
    step.conditionToRemove = {Combat::ConditionType::Poison};
    step.damageParameters = {.baseDamage = 1000.f, .multiplier = 1.f};
    int calls = 0;
    step.StartEffect(std::make_shared<AbilityData>(&p), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Guards the premise: if the set had stayed at three, the checks below would pass without
    // testing a change during the walk.
    EXPECT_EQ(combat.GetEnemiesInRange().size(), 2u) << "the kill did change the set";
    for (Testing::FightingEntity& e : enemies) {
        EXPECT_FALSE(e.dot->HasCondition(Combat::ConditionType::Poison)) << e.object->position().x;
        EXPECT_LT(e.health->GetCurrentHp(), 100) << e.object->position().x;
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
