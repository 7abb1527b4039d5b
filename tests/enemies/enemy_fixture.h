/*
 * Supplies the shared set-up on which the enemy tests build. The constructor makes the player and
 * a plain enemy kind, and a test then changes the details or composes moves and phases before it
 * calls Spawn or SpawnBoss. Both go through Dress, which hands over the look and the details and
 * runs the pending starts. After that, Frames and Seconds move the world on, and Brain and In show
 * what the enemy is doing.
 */
#pragma once
// A headless fight for the enemy tests: a world with a player-tagged fighter and enemy bodies
// built from the real template, dressed and initialised as a spawn does, with kinds and moves
// made in code. Abilities raise an enemy action and complete at once, so the action counts as
// performed in the frame it starts.
#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "abilities/effects/add_combat_event.h"
#include "abilities/move.h"
#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/enemy_phase.h"
#include "enemies/enemy_prefab_config.h"
#include "enemies/enemy_template.h"
#include "enemies/states/ai_state_factory.h"
#include "enemies/states/enemy_base_state.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace Duskreach::Testing {

class EnemyFixture : public ::testing::Test {
public:
    static constexpr float kFrame = 1.f / 60.f;

    Engine::World world;
    // The player is given a pointer to this table, so it has to be a member that lives as long as
    // the test.
    Combat::EntityStatsProgressionSO playerTable = MakeLevelTable({{Combat::Stats::HP, {1000}}});
    std::shared_ptr<Combat::EntityStatsProgressionSO> enemyTable =
        std::make_shared<Combat::EntityStatsProgressionSO>(MakeLevelTable({{Combat::Stats::HP, {100}}, {Combat::Stats::ATK, {10}}}));
    FightingEntity player;
    std::shared_ptr<Enemies::EnemyDetailsSO> details = std::make_shared<Enemies::EnemyDetailsSO>();
    std::shared_ptr<Enemies::EnemyPrefabConfig> look = std::make_shared<Enemies::EnemyPrefabConfig>();
    // Goes up by one with each enemy dressed, so that two enemies in a test have different
    // numbers.
    int spawnNumber = 0;

    EnemyFixture() {
        // A fixed seed makes the random choices the same in each run. Tests that depend on the
        // draw set their own seed later.
        Engine::Random::InitState(7);
        player = MakeFightingEntity(world, {.table = &playerTable, .hitPoints = 1000, .playerTag = true, .name = "Player"});
        player.object->SetPosition({20.f, 0.f, 0.f});
        details->enemyName = "Test";
        details->statsProgression = enemyTable;
        // Fleeing and recovering are off so that neither can take the enemy out of the state a
        // test is watching.
        details->canFlee = false;
        details->canRecover = false;
    }

    // An ability that raises the enemy action and completes at once.
    static std::shared_ptr<Abilities::Ability> MakeAbility(float cooldown = 0.f, float combatRange = 0.f) {
        auto ability = std::make_shared<Abilities::Ability>();
        ability->abilityName = "Test move";
        ability->invokeActionPerformed = true;
        ability->cooldownTime = cooldown;
        ability->modifiedCombatRange = combatRange;
        ability->targetingStrategy = Abilities::AbilityFactory::CreateTargetingStrategy("PlayerTargeting");
        auto effect = std::make_shared<Abilities::AbilityEffects::AddCombatEvent>();
        effect->combatEvent = Combat::CombatEventEnum::OnEnemyAction;
        effect->enemyAction = 1;
        // The only effect of the ability, so a test can take the front of the list and give it
        // another enemy action.
        ability->abilityEffects.push_back(effect);
        return ability;
    }
    static std::shared_ptr<Abilities::Move> MakeMove(std::shared_ptr<const Abilities::Ability> ability) {
        auto move = std::make_shared<Abilities::Move>();
        // Weight, kind and level limits keep their defaults. Tests that need others set them on
        // the returned move.
        move->ability = std::move(ability);
        return move;
    }
    static std::shared_ptr<Enemies::EnemyPhase> MakePhase(std::vector<std::shared_ptr<const Abilities::Move>> moves) {
        auto phase = std::make_shared<Enemies::EnemyPhase>();
        phase->moveSet = std::move(moves);
        return phase;
    }

    // A body from the template, dressed and initialised; its brain has entered Spawn.
    Enemies::Enemy& Spawn(Enemies::PhaseList phases = {}, Engine::Vec3 at = {}) {
        // An enemy needs at least one move, so an empty list becomes one phase with a single plain
        // move, which the brain then always uses.
        if (phases.empty()) phases.push_back(MakePhase({MakeMove(MakeAbility())}));
        Engine::Object& o = world.Instantiate(Enemies::EnemyTemplate(), nullptr, false);
        // The position is set before Dress, so the body already stands in its place when its
        // components start.
        o.SetPosition(at);
        auto& enemy = *o.GetComponent<Enemies::Enemy>();
        Dress(enemy, std::move(phases), at);
        return enemy;
    }
    // A boss body, dressed and initialised; its brain has entered BossSpawn.
    Enemies::Enemy& SpawnBoss(Enemies::PhaseList phases, Engine::Vec3 at = {}) {
        Engine::Object& o = world.Instantiate(Enemies::BossTemplate(), nullptr, false);
        o.SetPosition(at);
        auto& enemy = *o.GetComponent<Enemies::Enemy>();
        Dress(enemy, std::move(phases), at);
        return enemy;
    }
    void Dress(Enemies::Enemy& enemy, Enemies::PhaseList phases, Engine::Vec3 at = {}) {
        enemy.SetUpEnemyPrefab(look);
        enemy.InitialiseEnemy(details, spawnNumber++, at, std::move(phases));
        // Runs the starts at once, without a frame. The brain is in its spawn state when this
        // returns and no game time has passed.
        world.RunPendingStarts();
    }
    // Also works on a boss body, as the boss brain is found as an EnemyAI too.
    static Enemies::EnemyAI& Brain(Enemies::Enemy& e) { return *e.object().GetComponent<Enemies::EnemyAI>(); }
    static Enemies::States::EnemyBaseState* Current(Enemies::Enemy& e) { return Brain(e).currentState; }
    // Compares the current state with the one the enemy's own state set has under that name. A
    // brain without a state yet is in none.
    static bool In(Enemies::Enemy& e, const char* state) { return Current(e) && Current(e) == Brain(e).states().Find(state); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    // Rounds to the nearest frame, so 0.5 s is 30 frames and 0.3 s is 18. Cutting off instead
    // could lose a frame where the division falls just short of a whole number.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
};

}  // namespace Duskreach::Testing
