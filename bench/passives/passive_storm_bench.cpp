// One area skill hit on 75 enemies with ChainQuake at grade 8 and every class passive installed
// on the player at once (each one listening to every hit): the hit and the frame of the first
// quake with its first resonance, then the whole chain until no quake strikes a new enemy.
// Reports handler calls, the deepest nesting of enemy walks, and allocations per storm.
// Aim: the hit and the quake frame within 1 ms, no allocation once warm.
#include "support/bench_fighters.h"
#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/progression_stat_so.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/stamina.h"
#include "engine/core/world.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/alive_enemies.h"
#include "passives/blessings/chain_quake_passive.h"
#include "passives/class_passives/berserker_passive_ability.h"
#include "passives/class_passives/forged_in_battle.h"
#include "passives/class_passives/mage_passive_ability.h"
#include "passives/class_passives/paladin_passive_ability.h"
#include "passives/class_passives/ranger_passive_ability.h"
#include "passives/class_passives/warrior_passive_ability.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/i_passive_handler.h"
#include "player/player_controller.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>

#include "support/allocation_count.h"

namespace Duskreach::Passives {
namespace {

constexpr int kEnemies = 75;
constexpr float kFrame = 1.f / 60.f;

using StandIn = Bench::StandInEnemy;

struct Storm {
    Engine::World world;
    Player::CharacterDetailsSO details;
    Combat::EntityStatsProgressionSO playerTable = Bench::StatsTable(1000.f, 200.f);
    Combat::EntityStatsProgressionSO enemyTable = Bench::StatsTable(1e9f, 10.f);
    Player::Character* character = nullptr;
    std::vector<Combat::EnemyEntity*> enemies;
    ChainQuakePassive quake;
    WarriorPassiveAbility warrior;
    MagePassiveAbility mage;
    RangerPassiveAbility ranger;
    PaladinPassiveAbility paladin;
    BerserkerPassiveAbility berserker;
    long reported = 0;
    Engine::Connection counting;
    static inline Storm* current = nullptr;

    Storm() {
        current = this;
        world.scenes().Register(std::string(Foundation::Settings::runSceneName), [](Engine::World&) {});
        world.scenes().Load(Foundation::Settings::runSceneName);
        details.characterID = "Bench";
        Engine::Object& player = Bench::InstantiateBenchPlayer(world);
        character = player.GetComponent<Player::Character>();
        character->InitializeCharacter(details);
        character->entityStats->InitializeEntityStats(&playerTable, 1);
        character->health->SetHealth(1000);
        Foundation::runCharacterFinder = [] {
            Player::Character* c = current ? current->character : nullptr;
            return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
        };
        aliveEnemiesSource = [](std::vector<Combat::EnemyEntity*>& into) {
            for (Combat::EnemyEntity* e : current->enemies)
                if (!e->health->IsDead()) into.push_back(e);
        };
        quake.passiveName = "ChainQuake";
        quake.passiveGrade = 8;
        quake.quakeMainParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 38, .multiplier = 1.3f};
        quake.chainedDmgMultiplier = 0.75f;
        quake.quakeRange = 3.05f;
        quake.chainedQuakeRange = 2.2f;
        quake.cooldown = 4.5f;
        for (const PassiveAbility* p : std::initializer_list<const PassiveAbility*>{&warrior, &mage, &ranger, &paladin, &berserker})
            p->ExecutePassiveAbility(player);
        quake.ExecutePassiveAbility(player);
        Foundation::GameStaticEvents::InvokeGameEvent(ForgedInBattle::bloodburst);
        // A ring of bodies 2 units across: the first quake and every resonance reach them all.
        // Each spawn gets the last handler set (the ranger's eagle marks) as in play.
        for (int i = 0; i < kEnemies; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
            StandIn* e = &Bench::InstantiateStandInEnemy(world, &enemyTable, {std::cos(angle), std::sin(angle), 0.f});
            Engine::Object& body = e->object();
            character->PassiveHandler()->SetPassiveTarget(body, {});
            enemies.push_back(e);
        }
        world.RunPendingStarts();
        counting = Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType, Player::PassiveCategory,
                   Player::SkillAction) { ++reported; });
        world.StepFrames(2, kFrame);
    }
    ~Storm() {
        Foundation::runCharacterFinder = nullptr;
        aliveEnemiesSource = nullptr;
        current = nullptr;
    }

    // The area skill: every enemy struck once with skill A, reported as the skills report it.
    void AreaHit() {
        Combat::DamageParameters skill{.damageType = Combat::DamageType::Physical, .baseDamage = 20, .multiplier = 1.f};
        for (Combat::EnemyEntity* e : enemies) {
            const Combat::DamageResult r = Combat::DamageCalculator::CalculateDamage(skill, character->entityStats.get(), e->entityStats.get());
            e->health->TakeDamage(r);
            Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, r, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                                  Player::SkillAction::A);
        }
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_AreaHitAndQuakeFrame(benchmark::State& state) {
    Storm storm;
    const double listeners = static_cast<double>(Foundation::GameStaticEvents::OnEnemyDamaged.size());
    double worst = 0.0, allocs = 0.0, hits = 0.0;
    int depth = 0;
    for (auto _ : state) {
        storm.world.StepFrames(static_cast<int>(12.f / kFrame), kFrame);  // past the last chain and its cooldown
        storm.reported = 0;
        AliveEnemies::ResetDeepestDepth();
        const long before = Bench::AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        storm.AreaHit();
        auto t1 = std::chrono::steady_clock::now();
        // The first quake lands 0.2 s after the hit, its first resonance in the same frame: the
        // heaviest of the frames after the hit is that one.
        double heaviest = 0.0;
        for (int i = 0; i < 16; ++i) {
            auto f0 = std::chrono::steady_clock::now();
            storm.world.Step(kFrame);
            heaviest = std::max(heaviest, Ms(std::chrono::steady_clock::now() - f0));
        }
        const double ms = Ms(t1 - t0) + heaviest;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        allocs = static_cast<double>(Bench::AllocationCount() - before);
        hits = static_cast<double>(storm.reported);
        depth = AliveEnemies::DeepestDepth();
    }
    state.counters["worst_ms"] = worst;
    state.counters["hits_reported"] = hits;
    state.counters["handler_calls"] = hits * listeners;
    state.counters["nested_enemy_walks"] = depth;
    state.counters["allocs"] = allocs;
}
BENCHMARK(BM_AreaHitAndQuakeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WholeChain(benchmark::State& state) {
    Storm storm;
    const double listeners = static_cast<double>(Foundation::GameStaticEvents::OnEnemyDamaged.size());
    double hits = 0.0, allocs = 0.0;
    for (auto _ : state) {
        storm.world.StepFrames(static_cast<int>(12.f / kFrame), kFrame);
        storm.reported = 0;
        const long before = Bench::AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        storm.AreaHit();
        // 0.2 s to the first quake, then one resonance every 0.1 s for each of the 75.
        storm.world.StepFrames(static_cast<int>((0.2f + 0.1f * kEnemies + 0.2f) / kFrame), kFrame);
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
        hits = static_cast<double>(storm.reported);
        allocs = static_cast<double>(Bench::AllocationCount() - before);
    }
    state.counters["hits_reported"] = hits;
    state.counters["handler_calls"] = hits * listeners;
    state.counters["allocs"] = allocs;
}
BENCHMARK(BM_WholeChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace Duskreach::Passives
