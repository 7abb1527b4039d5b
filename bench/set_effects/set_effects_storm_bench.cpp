// The blessings' hit storm with the named set effects added: one critical area skill hit on 75
// enemies with ChainQuake at grade 8, every class passive and fourteen set effects listening,
// and a reaction on a fifth of them; the hit plus the heaviest frame of the second after it
// (explosions, slashes, bursts, fireballs landing). Side by side: the same storm without the
// set effects, the floor the sets add to. Reports handler calls, the deepest nesting of enemy
// walks and allocations per storm.
// Aim: the hit within 1 ms with the full build.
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

#include "set_effects/arcanum_calamity.h"
#include "set_effects/auric_resonance.h"
#include "set_effects/azure_sky.h"
#include "set_effects/condition_mark.h"
#include "set_effects/dragon_aura.h"
#include "set_effects/dragon_oath.h"
#include "set_effects/element_mark.h"
#include "set_effects/field_strategy.h"
#include "set_effects/final_judgement.h"
#include "set_effects/flame_barrage.h"
#include "set_effects/flame_call.h"
#include "set_effects/infinity_edge.h"
#include "set_effects/thunder_rage.h"
#include "set_effects/umbral_despair.h"
namespace Duskreach::SetEffects {
namespace {

using namespace Duskreach::Passives;

constexpr int kEnemies = 75;
constexpr float kFrame = 1.f / 60.f;

using StandIn = Bench::StandInEnemy;

// Owns the whole fight and points the process-wide hooks at itself. Only one may exist at a time,
// since a second would take over `current` and its destructor would clear the hooks for both. It
// must also stay where it was built, because the damage counter captures `this`.
struct Storm {
    Engine::World world;
    Player::CharacterDetailsSO details;
    // Both stat tables are members because the entities are initialised with pointers to them.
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

    explicit Storm(bool withSets) {
        // Set before the hooks are installed, since their lambdas have no captures and find the
        // storm only through this pointer.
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
        // Appends the living enemies without emptying the list first. It reads `current`
        // unchecked, so the hook must not outlive the storm.
        aliveEnemiesSource = [](std::vector<Combat::EnemyEntity*>& into) {
            for (Combat::EnemyEntity* e : current->enemies)
                if (!e->health->IsDead()) into.push_back(e);
        };
        // The fields are filled in by hand and must be set before ExecutePassiveAbility is called
        // on the passive.
        quake.passiveName = "ChainQuake";
        quake.passiveGrade = 8;
        quake.quakeMainParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 38, .multiplier = 1.3f};
        quake.chainedDmgMultiplier = 0.75f;
        // This range and the chained one (2.2) both exceed 2, the greatest distance between two
        // bodies on the ring built below.
        quake.quakeRange = 3.05f;
        quake.chainedQuakeRange = 2.2f;
        quake.cooldown = 4.5f;
        // The five passives have different types, so the list is spelled as pointers to their
        // common base.
        for (const PassiveAbility* p : std::initializer_list<const PassiveAbility*>{&warrior, &mage, &ranger, &paladin, &berserker})
            p->ExecutePassiveAbility(player);
        quake.ExecutePassiveAbility(player);
        if (withSets) InstallSets(player);
        // Raised after the installs, because an event reaches only the handlers subscribed by
        // then.
        Foundation::GameStaticEvents::InvokeGameEvent(ForgedInBattle::bloodburst);
        // A ring of bodies 2 units across: the first quake and every resonance reach them all.
        // Each spawn gets the last handler set (the ranger's eagle marks) as in play.
        for (int i = 0; i < kEnemies; ++i) {
            // Each step is 2π/75, about 0.084 radians or 4.8 degrees; body 0 stands at (1, 0) and
            // the ring is centred on the origin.
            const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
            StandIn* e = &Bench::InstantiateStandInEnemy(world, &enemyTable, {std::cos(angle), std::sin(angle), 0.f});
            Engine::Object& body = e->object();
            character->PassiveHandler()->SetPassiveTarget(body, {});
            enemies.push_back(e);
        }
        world.RunPendingStarts();
        // Counts every damage report, both those AreaHit raises and those raised by passives in
        // answer. It is itself one of the listeners that Run counts.
        counting = Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType, Player::PassiveCategory,
                   Player::SkillAction) { ++reported; });
        // Two frames run here so that the first steps after the spawns fall outside any
        // measurement.
        world.StepFrames(2, kFrame);
    }
    // The body runs before the members are destroyed, so the hooks are cleared while the world and
    // its enemies still exist.
    ~Storm() {
        Foundation::runCharacterFinder = nullptr;
        aliveEnemiesSource = nullptr;
        current = nullptr;
    }

    // Each effect is a temporary that is gone at the end of its statement, unlike the blessings
    // held as members. Whatever has to last must therefore live outside the effect object itself.
    static void InstallSets(Engine::Object& player) {
        GearSetArcanumCalamity{}.ExecutePassiveAbility(player);
        GearSetAuricResonance{}.ExecutePassiveAbility(player);
        GearSetAzureSky{}.ExecutePassiveAbility(player);
        GearSetInfinityEdge{}.ExecutePassiveAbility(player);
        GearSetUmbralDespair{}.ExecutePassiveAbility(player);
        GearSetThunderRage{}.ExecutePassiveAbility(player);
        GearSetConditionMark{}.ExecutePassiveAbility(player);
        GearSetElementMark{}.ExecutePassiveAbility(player);
        GearSetFieldStrategy{}.ExecutePassiveAbility(player);
        GearSetFinalJudgement{}.ExecutePassiveAbility(player);
        GearSetFlameBarrage{}.ExecutePassiveAbility(player);
        GearSetDragonOath{}.ExecutePassiveAbility(player);
        GearSetDragonAura{}.ExecutePassiveAbility(player);
        GearSetFlameCall{}.ExecutePassiveAbility(player);
    }

    // The area skill: every enemy struck once with skill A, every one critical so that each
    // on-crit set answers, and a reaction on every fifth.
    void AreaHit() {
        Combat::DamageParameters skill{.damageType = Combat::DamageType::Physical, .baseDamage = 20, .multiplier = 1.f};
        int n = 0;
        for (Combat::EnemyEntity* e : enemies) {
            Combat::DamageResult r = Combat::DamageCalculator::CalculateDamage(skill, character->entityStats.get(), e->entityStats.get());
            // Set after the calculation, so only the flag changes; the damage stays as it was
            // computed.
            r.isCritical = true;
            // Health drops before either event is raised, so listeners meet an enemy that has
            // already taken the hit.
            e->health->TakeDamage(r);
            if (n++ % 5 == 0) Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(nullptr, character->entityStats.get(), e->entityStats.get());
            Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, r, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                                  Player::SkillAction::A);
        }
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs idle time, the hit and one second of aftermath per iteration, but reports only the hit as
// the benchmark's time. Among the counters, the heaviest frame is the maximum over all iterations;
// the hit time, reports, depth and allocations are those of the last one.
void Run(benchmark::State& state, bool withSets) {
    Storm storm(withSets);
    // Read once after the set-up, so subscriptions that come or go during the storm do not alter
    // the figure.
    const double listeners = static_cast<double>(Foundation::GameStaticEvents::OnEnemyDamaged.size());
    double hit = 0.0, worstFrame = 0.0, allocs = 0.0, hits = 0.0;
    int depth = 0;
    for (auto _ : state) {
        // The cast truncates, giving 719 or 720 frames: about 12 seconds, well over the quake's
        // 4.5 second cooldown. Without this wait, later iterations would strike while abilities
        // were still recharging.
        storm.world.StepFrames(static_cast<int>(12.f / kFrame), kFrame);  // past every cooldown
        // The tallies are reset only after the idle frames, so that nothing from the wait is
        // counted.
        storm.reported = 0;
        AliveEnemies::ResetDeepestDepth();
        const long before = Bench::AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        storm.AreaHit();
        hit = Ms(std::chrono::steady_clock::now() - t0);
        double heaviest = 0.0;
        // Sixty steps of 1/60 make up the second after the hit. Each is timed alone, because the
        // slowest single frame is wanted and not their sum.
        for (int i = 0; i < 60; ++i) {
            auto f0 = std::chrono::steady_clock::now();
            storm.world.Step(kFrame);
            heaviest = std::max(heaviest, Ms(std::chrono::steady_clock::now() - f0));
        }
        // Google Benchmark expects seconds here: a 0.8 ms hit is passed as 0.0008.
        state.SetIterationTime(hit / 1000.0);
        worstFrame = std::max(worstFrame, heaviest);
        // Covers the hit together with the sixty frames after it, not the hit alone.
        allocs = static_cast<double>(Bench::AllocationCount() - before);
        hits = static_cast<double>(storm.reported);
        depth = AliveEnemies::DeepestDepth();
    }
    state.counters["hit_ms"] = hit;
    state.counters["heaviest_frame_ms"] = worstFrame;
    state.counters["hits_reported"] = hits;
    // A product, not a direct count: 100 reports with 20 listeners would show as 2000 calls.
    state.counters["handler_calls"] = hits * listeners;
    state.counters["nested_enemy_walks"] = depth;
    state.counters["allocs"] = allocs;
}

void BM_AreaHitWithSetEffects(benchmark::State& state) { Run(state, true); }
// Manual time keeps the idle wait and the aftermath out of the result. The iteration count is
// fixed because the library would otherwise choose it from the short hit time, while each
// iteration really steps about 780 frames.
BENCHMARK(BM_AreaHitWithSetEffects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: the blessings' storm alone.
void BM_AreaHitBlessingsOnly(benchmark::State& state) { Run(state, false); }
// Same timing settings as the full build, so the two results compare directly; only InstallSets is
// left out, and the class passives and the quake remain.
BENCHMARK(BM_AreaHitBlessingsOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace Duskreach::SetEffects
