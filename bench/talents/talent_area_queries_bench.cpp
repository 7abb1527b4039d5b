// The talents' repeating area queries with 30 enemies around the player: a thorn zone, a healing
// spring, the titanic aura and the nearby-enemies count, each ticking every frame. Reports the
// time per frame and the allocations per frame once warm.
// Aim: 0 allocations per frame; the side by side is the same world's frame without the talents.
#include "support/bench_fighters.h"
#include "combat/combat_events.h"
#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/progression_stat_so.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "talents/damage/thorned_siphon_zone.h"
#include "talents/damage/titanic_grasp_component.h"
#include "talents/stats/enemies_nearby_glyph_component.h"
#include "talents/sustain/healing_spring_component.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "player/player_rig.h"
#include "support/allocation_count.h"
#include "support/side_by_side.h"

namespace Duskreach::Glyphs::Effects {
namespace {

// The arena places this many enemies in both benchmarks, so the two frames differ only in the
// talents.
constexpr int kEnemies = 30;
// This is both the world's step and the tick interval handed to every talent, so an interval is
// due on each step.
constexpr float kFrame = 1.f / 60.f;
// One million seconds is 60 million steps of kFrame, so no effect runs out of duration while
// frames are being measured.
constexpr float kForever = 1e6f;

using StandIn = Bench::StandInEnemy;

// Each row holds a single level, which is why the player is initialised at level 1. The tables are
// handed on by address, so they live in the Arena and not in a local.
Combat::EntityStatsProgressionSO Table(float hp) {
    Combat::EntityStatsProgressionSO table;
    table.address = "Bench";
    for (auto [stat, value] : {std::pair{Combat::Stats::HP, hp}, {Combat::Stats::DEF, 50.f}, {Combat::Stats::XP_LVLUP, 100.f}}) {
        Combat::ProgressionStatSO row;
        row.stat = stat;
        row.levels = {value};
        table.progressionStats.push_back(row);
    }
    return table;
}

// The subscriptions and the enemies' set-up capture `this` or a member's address, so an Arena has
// to stay where it was built. Construction does the whole set-up, warm-up included, and leaves
// only single steps to be timed.
struct Arena {
    Testing::PlayerRig rig;
    Combat::EntityStatsProgressionSO playerTable = Table(1000.f);
    Combat::EntityStatsProgressionSO enemyTable = Table(1e9f);
    Combat::Element ignis;
    Engine::Connections counting;
    long strikes = 0, heals = 0;

    explicit Arena(bool talents) {
        rig.character->entityStats->InitializeEntityStats(&playerTable, 1);
        rig.character->health->SetHealth(1000);
        const int enemyLayer = Engine::LayerMask::NameToLayer("Enemy");
        // A ring of 30 within 2 units: every query sees them all (the buffers of 16 and 20 fill).
        for (int i = 0; i < kEnemies; ++i) {
            // The enemies' shared table is passed by address. StandIn finds nothing by itself
            // here: its health and stats pointers are filled in below, once all components exist.
            Engine::Object& body = rig.world.Instantiate({"Enemy", [this, enemyLayer](Engine::Object& o) {
                                                             o.SetLayer(enemyLayer);
                                                             o.AddComponent<Combat::CombatEvents>();
                                                             o.AddComponent<Combat::EntityStats>(&enemyTable);
                                                             o.AddComponent<Combat::Health>();
                                                             o.AddComponent<Engine::CircleCollider>(
                                                                 Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
                                                             o.AddComponent<StandIn>();
                                                         }});
            const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
            // The radius goes 0.8, 1.4, 2.0 as i % 3 goes 0, 1, 2, in steps of 12 degrees. The
            // farthest enemy is still inside the 2.5 reach the talents are given.
            const float r = 0.8f + 1.2f * static_cast<float>(i % 3) / 2.f;
            body.SetPosition({r * std::cos(angle), r * std::sin(angle), 0.f});
            auto* e = body.GetComponent<StandIn>();
            e->health = body.GetComponent<Combat::Health>();
            e->entityStats = body.GetComponent<Combat::EntityStats>();
            // One billion matches the table's 1e9 and fits a 32-bit int. A strike of 10 takes a
            // hundred-millionth of it, so the ring stays at 30 for the whole run.
            e->health->SetHealth(1000000000);
            counting += body.GetComponent<Combat::CombatEvents>()->OnTakeDamage.Subscribe(
                [this](float, int, const Combat::DamageResult&) { ++strikes; });
        }
        counting += rig.hub().OnHeal.Subscribe([this](float, int, int, Combat::HealType) { ++heals; });
        rig.world.RunPendingStarts();
        // The bodies were moved after their colliders were added, so physics has to take up the
        // new positions before the first query.
        rig.world.GetService<Engine::Physics>().SyncTransforms();
        if (talents) Start();
        // Half a second of steps lets buffers and lists grow before anything is counted. The arena
        // without talents takes the same steps, which keeps the two comparable.
        rig.world.StepFrames(30, kFrame);
    }

    // The zero local position puts the child on the player, so its query is centred there and
    // follows the player.
    Engine::Object& Child(const char* name) {
        Engine::Object& o = rig.world.CreateObject(name, rig.object);
        o.SetLocalPosition({});
        return o;
    }

    void Start() {
        const Engine::LayerMask enemies = Engine::LayerMask::GetMask({"Enemy"});
        Combat::DamageParameters strike{.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};

        Engine::Object& zoneObject = rig.world.CreateObject("Zone");
        // The zone is an object of its own and not a child of the player; it gets the character
        // through this call.
        zoneObject.AddComponent<ThornedSiphonZone>().InitialiseZone(rig.character, strike, 0.1f, 2.5f, kForever, kFrame, enemies);

        auto& spring = Child("Spring").AddComponent<HealingSpringComponent>();
        ignis.elementType = Combat::ElementType::Ignis;
        spring.elementType = Combat::ElementType::Ignis;
        spring.baseHealAmount = 1.f;
        spring.effectRadius = 2.5f;
        spring.effectDuration = kForever;
        spring.tickDuration = kFrame;
        spring.layerMask = Engine::LayerMask::Everything();
        spring.ApplyTalentEffect(1);
        Engine::Object& dying = rig.world.CreateObject("Dying");
        // The spring is set off by an element event, so one is raised by hand, with the same Ignis
        // type the spring was given. It comes after ApplyTalentEffect so that the spring is set up
        // when the event arrives. `ignis` is a member, so its address outlives this method.
        Foundation::GameStaticEvents::InvokeDestroyWithReactantEvent(&ignis, &dying.AddComponent<Combat::ElementHandler>());

        auto& grasp = Child("Grasp").AddComponent<TitanicGraspComponent>();
        grasp.damageParameters = strike;
        grasp.damageTickInterval = kFrame;
        grasp.defenseModifier = 10.f;
        grasp.missingHpPercentModifier = 10.f;
        grasp.layerMask = enemies;
        grasp.auraRadius = 2.5f;
        grasp.auraDuration = kForever;
        // The fields are filled before activation, so the aura's first tick already has its
        // damage, radius and interval.
        grasp.ActivateTitanicGrasp();

        auto& nearby = Child("Nearby").AddComponent<EnemiesNearbyGlyphComponent>();
        nearby.statBoosts = {{Combat::Stats::ATK, 1.f}};
        // A limit of 32 leaves room for all 30 enemies.
        nearby.maxDetectionNumber = 32;
        nearby.detectionRange = 2.5f;
        nearby.detectTickInterval = kFrame;
        nearby.layerMask = enemies;
        nearby.ApplyTalentEffect(1);
    }
};

void Frames(benchmark::State& state, bool talents) {
    Arena arena(talents);
    double allocations = 0.0;
    long frames = 0;
    // The warm-up has already struck and healed, so these totals are subtracted to leave only the
    // measured frames.
    const long strikes = arena.strikes, heals = arena.heals;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        arena.rig.world.Step(kFrame);
        // The count is assigned, not summed, so the counter shows the last frame, the warmest one.
        allocations = static_cast<double>(Bench::AllocationCount() - before);
        ++frames;
    }
    state.counters["allocations_per_frame"] = allocations;
    // The guard avoids dividing by zero when no frame ran. As an example, 1800 strikes over 30
    // frames report 60.
    state.counters["strikes_per_frame"] = frames ? static_cast<double>(arena.strikes - strikes) / static_cast<double>(frames) : 0.0;
    state.counters["heals_per_frame"] = frames ? static_cast<double>(arena.heals - heals) / static_cast<double>(frames) : 0.0;
}

void BM_TalentAreaQueries30Enemies(benchmark::State& state) { Frames(state, true); }
void BM_SameWorldWithoutTalents(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_TalentAreaQueries30Enemies);
BENCHMARK(BM_SameWorldWithoutTalents);
// The table finds both times by these strings, so they must match the function names exactly; a
// pair with a missing name gets no row. A frame of 40 us against 2 us alone is a ratio of 20 and
// still counts as met.
DUSKREACH_SIDE_BY_SIDE("a frame with four talent area queries over 30 enemies", "BM_TalentAreaQueries30Enemies",
                       "BM_SameWorldWithoutTalents", 20.0);

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
