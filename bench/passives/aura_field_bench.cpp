// 75 enemies inside an open DistortionField, SoulFire's aura and OathOfTheCorrupted's spike
// fields at once: the physics step (the push of every enemy and the aura's contact ledger run in
// its contact reports) and the whole frame, mean and worst, with allocations per frame.
// Aim: the physics step within 0.5 ms on average, no allocation per frame once warm.
#include "support/bench_fighters.h"
#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/contact_damage_receiver.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/progression_stat_so.h"
#include "combat/stamina.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/alive_enemies.h"
#include "passives/blessings/distortion_field_component.h"
#include "passives/blessings/distortion_field_passive.h"
#include "passives/blessings/oath_of_the_corrupted_passive.h"
#include "passives/blessings/soul_fire_passive.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "support/allocation_count.h"

namespace Duskreach::Passives {
namespace {

// The spacing of the disc, the spawn loop and the regrouping all follow from this count, so a
// change here alters the load and the density of the crowd but not its outer radius.
constexpr int kEnemies = 75;
constexpr float kFrame = 1.f / 60.f;

using StandIn = Bench::StandInEnemy;

// Builds a progression table with a single level: each stat gets a one-entry list, so it suits
// only entities set up at level 1. Health is the one value that differs between callers; attack
// and the experience threshold are 100 for both sides.
Combat::EntityStatsProgressionSO Table(float hp) {
    Combat::EntityStatsProgressionSO table;
    table.address = "Bench";
    for (auto [stat, value] : {std::pair{Combat::Stats::HP, hp}, {Combat::Stats::ATK, 100.f}, {Combat::Stats::XP_LVLUP, 100.f}}) {
        Combat::ProgressionStatSO row;
        row.stat = stat;
        row.levels = {value};
        table.progressionStats.push_back(row);
    }
    return table;
}

// The whole scene for one benchmark run: the constructor builds the world, installs the passives,
// spawns the disc, strikes the player once and warms up, so a finished Crowd is ready to be
// measured. It also takes over two global hooks, which the destructor gives up again.
struct Crowd {
    Engine::World world;
    Player::CharacterDetailsSO details;
    Combat::EntityStatsProgressionSO playerTable = Table(1000.f);
    // The huge health keeps the aura and spikes from killing anyone, since a dead enemy would drop
    // out of the alive list and lighten the load partway through a run.
    Combat::EntityStatsProgressionSO enemyTable = Table(1e9f);
    Player::Character* character = nullptr;
    std::vector<Combat::EnemyEntity*> enemies;
    // Runs parallel to the enemies list: entry i is the spawn point of enemy i, and Regroup relies
    // on that pairing.
    std::vector<Engine::Vec3> places;
    DistortionFieldPassive field;
    SoulFirePassive fire;
    OathOfTheCorruptedPassive oath;
    DistortionFieldComponent* open = nullptr;
    // The global hooks capture nothing and reach the crowd through this pointer. Only one Crowd
    // may therefore live at a time: a second would take over the hooks, and destroying either
    // would clear them for both.
    static inline Crowd* current = nullptr;

    Crowd() {
        current = this;
        world.scenes().Register(std::string(Foundation::Settings::runSceneName), [](Engine::World&) {});
        world.scenes().Load(Foundation::Settings::runSceneName);
        details.characterID = "Bench";
        Engine::Object& player = Bench::InstantiateBenchPlayer(world, [](Engine::Object& o) {
            o.SetLayer(Engine::LayerMask::NameToLayer("Player"));
            o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
            o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f});
        });
        character = player.GetComponent<Player::Character>();
        character->InitializeCharacter(details);
        character->entityStats->InitializeEntityStats(&playerTable, 1);
        character->health->SetHealth(1000000);
        Foundation::runCharacterFinder = [] {
            Player::Character* c = current ? current->character : nullptr;
            return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
        };
        // Appends to the caller's list without clearing it, and reads each enemy's health, so that
        // pointer must be set before an enemy joins the list.
        aliveEnemiesSource = [](std::vector<Combat::EnemyEntity*>& into) {
            for (Combat::EnemyEntity* e : current->enemies)
                if (!e->health->IsDead()) into.push_back(e);
        };
        // Open for good once struck; a push sound at most four times a second.
        field.passiveName = "DistortionField";
        field.fieldDuration = 1e6f;
        field.cooldown = 1e6f;
        field.repelForce = 30.f;
        field.expansionDuration = 0.f;
        field.fadeDuration = 0.f;
        field.endScale = 3.5f;
        field.pushSfx.soundEffectClip = "Sfx/DistortionPush";
        fire.passiveName = "SoulFire";
        fire.soulFireRange = 3.5f;
        fire.baseBurnChance = 5.f;
        oath.passiveName = "OathOfTheCorrupted";
        oath.param = {.damageType = Combat::DamageType::Magical, .baseDamage = 5, .multiplier = 1.f};
        // The oversized counts and durations keep the spikes from running out. The warm-up covers
        // 480 / 60 = 8 s and the frame benchmark another 600 / 60 = 10 s, about 18 s in all.
        oath.instances = 1000000;
        oath.hits = 1000000;
        oath.hitRate = 0.3f;
        oath.radius = 4.f;
        oath.spikesDuration = 1e6f;
        oath.spikesRadius = 1.5f;
        // The list type is spelled out because the three addresses have different types, from
        // which a bare braced list could not deduce a common base pointer.
        for (const PassiveAbility* p : std::initializer_list<const PassiveAbility*>{&field, &fire, &oath}) p->ExecutePassiveAbility(player);
        // This lookup has to follow the loop above, which installs the field passive: front()
        // needs a non-empty result. The pointer is only borrowed, for the counters reported at the
        // end.
        open = player.GetComponentsInChildren<DistortionFieldComponent>().front();
        // A disc of bodies inside all three, each with its ground hurtbox and contact ledger.
        for (int i = 0; i < kEnemies; ++i) {
            Engine::Object& body = world.Instantiate({"Enemy", [this](Engine::Object& o) {
                                                         o.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
                                                         o.AddComponent<Combat::CombatEvents>();
                                                         o.AddComponent<Combat::EntityStats>(&enemyTable);
                                                         o.AddComponent<Combat::Health>();
                                                         o.AddComponent<Combat::ConditionDamageHandler>();
                                                         o.AddComponent<Combat::ContactDamageReceiver>();
                                                         // Strong drag bleeds off the speed the push gives,
                                                         // so bodies drift instead of flying out of the
                                                         // field. Sleep is disabled so that a body that comes
                                                         // to rest still takes part in every physics step.
                                                         o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{
                                                             .linearDrag = 50.f, .gravityScale = 0.f, .sleepMode = Engine::SleepMode::NeverSleep});
                                                         o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
                                                         o.AddComponent<StandIn>();
                                                     }});
            // The hurtbox is a child of the body, so placing the body below, or later in Regroup,
            // brings it along.
            Engine::Object& ground = world.CreateObject("GroundHitbox", &body);
            ground.SetTag(std::string(Foundation::Settings::groundHitbox));
            ground.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
            ground.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
            // The step is the golden angle, about 137.5 degrees, so successive bodies do not line
            // up in spokes. The square root sends more of them outward: body 0 sits at 0.6, body
            // 37 at about 2.0 and body 74 at about 2.59, inside the ranges of 3.5 and 4 set above.
            const float angle = 2.39996f * static_cast<float>(i);  // a sunflower disc, radius 0.6 to 2.6
            const float r = 0.6f + 2.f * std::sqrt(static_cast<float>(i) / kEnemies);
            places.push_back({r * std::cos(angle), r * std::sin(angle), 0.f});
            body.SetPosition(places.back());
            auto* e = body.GetComponent<StandIn>();
            e->health = body.GetComponent<Combat::Health>();
            e->entityStats = body.GetComponent<Combat::EntityStats>();
            e->health->SetHealth(1000000000);
            enemies.push_back(e);
        }
        // The order matters from here: pending starts run first, then the strike that opens the
        // field, then the warm-up with all three effects active.
        world.RunPendingStarts();
        // One point of damage from the first enemy is enough to trigger the field, which is why
        // the strike waits until the enemies exist.
        character->health->TakeDamage(Combat::DamageResult(enemies[0]->entityStats, character->entityStats, 1,
                                                           Combat::DamageType::Physical, false, false, false));
        world.StepFrames(480, kFrame);  // warm: ledgers, every spike field and routine frames grown
    }
    ~Crowd() {
        // The hooks are cleared before the members are destroyed, so nothing can call into a crowd
        // that is being torn down.
        Foundation::runCharacterFinder = nullptr;
        aliveEnemiesSource = nullptr;
        current = nullptr;
    }
    // Back to their places, so that the push keeps finding them inside.
    void Regroup() {
        // Moves the existing bodies instead of spawning new ones, which keeps the warmed-up state.
        // Health is left as it is.
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            Engine::Object& o = enemies[i]->object();
            o.SetPosition(places[i]);
            // Without this, the speed left from earlier pushes would carry the body away from its
            // place again.
            o.GetComponent<Engine::Rigidbody>()->SetVelocity({});
        }
    }
};

// Converts to fractional milliseconds; a whole-number duration would cut steps shorter than a
// millisecond to zero.
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Drives the physics service directly, so the rest of the frame stays out of the figure.
void BM_AuraFieldPhysicsStep(benchmark::State& state) {
    Crowd crowd;
    Engine::Physics& physics = crowd.world.GetService<Engine::Physics>();
    double worst = 0.0, total = 0.0, allocs = 0.0;
    long steps = 0;
    for (auto _ : state) {
        // Regroups before steps 0, 25, 50 and so on, ahead of both the allocation reading and the
        // clock, so its cost is not counted.
        if (steps % 25 == 0) crowd.Regroup();
        const long before = Bench::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        physics.FixedStep();
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        allocs += static_cast<double>(Bench::AllocationCount() - before);
        // Manual time is given in seconds, hence the division; the counters below stay in
        // milliseconds.
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        total += ms;
        ++steps;
    }
    state.counters["mean_ms"] = total / static_cast<double>(steps);
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_step"] = allocs / static_cast<double>(steps);
    // Shows whether the field was still open after the last step; with 0, the timings do not stand
    // for the full load.
    state.counters["field_open"] = crowd.open->open() ? 1 : 0;
}
// The fixed count keeps the library from calling the function again with growing counts, each of
// which would rebuild and warm a Crowd. It also makes the worst step comparable between runs, and
// keeps the divisor above from being zero.
BENCHMARK(BM_AuraFieldPhysicsStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// Same measurement as the physics benchmark, but around a whole world step, so component updates
// and routines count too.
void BM_AuraFieldFrame(benchmark::State& state) {
    Crowd crowd;
    double worst = 0.0, total = 0.0, allocs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        // Regroups every 20 frames, a third of a second at this frame length, again outside the
        // timed part.
        if (frames % 20 == 0) crowd.Regroup();
        const long before = Bench::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        crowd.world.Step(kFrame);
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        allocs += static_cast<double>(Bench::AllocationCount() - before);
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    state.counters["mean_ms"] = total / static_cast<double>(frames);
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_frame"] = allocs / static_cast<double>(frames);
    // Read once at the end with no starting value subtracted, so it can include sounds from the
    // warm-up.
    state.counters["push_sounds"] = crowd.open->pushSounds();
}
BENCHMARK(BM_AuraFieldFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace Duskreach::Passives
