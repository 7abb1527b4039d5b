// A 75-enemy room in play: the seven summoning blessings at grade 8 on the player, and the four
// enemy copies on 20 of the enemies, raised by their abilities every two seconds. The player
// attacks every 0.4 s, dodges every 2 s and takes a step every frame; the enemies never die.
// Reports the mean and worst frame, the same room without any of them side by side, and the
// allocations per frame after warm-up.
// Aim: mean <= 0.5 ms above the room without them, 0 allocations per frame once warm.
#include "support/bench_fighters.h"
#include "combat/character_events.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/enemy_details_so.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/progression_stat_so.h"
#include "combat/stamina.h"
#include "engine/core/world.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/alive_enemies.h"
#include "passives/blessings/artemis_descent_passive.h"
#include "passives/blessings/elemental_spirit_passive.h"
#include "passives/blessings/ethereal_swords_passive.h"
#include "passives/blessings/pact_with_the_forest_passive.h"
#include "passives/blessings/thundershock_passive.h"
#include "passives/blessings/twilight_rift_passive.h"
#include "passives/blessings/wraith_blades_passive.h"
#include "passives/enemy_blessing_copy.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "support/allocation_count.h"

namespace Duskreach::Passives {
namespace {

constexpr int kEnemies = 75;
// The first twenty in the enemy list carry the copies. With the placing used below they fall 7, 7
// and 6 on the three rings but fill only 20 of the 25 directions, so one side of the player has
// none.
constexpr int kCarriers = 20;
// Step counts time in whole frames of this length, so 24 frames are 0.4 s and 120 are 2 s.
// Changing it changes every interval there.
constexpr float kFrame = 1.f / 60.f;

using StandIn = Bench::StandInEnemy;

Combat::DamageParameters Hit(float base, float multiplier) {
    return {.damageType = Combat::DamageType::Physical, .baseDamage = base, .multiplier = multiplier};
}

// One benchmark scene, built the same way with or without the blessings so that the difference in
// frame time is theirs. It owns the world, stat tables and passives, and hands out their addresses
// while it sets up, so a room must stay where it was built.
struct Room {
    Engine::World world;
    Player::CharacterDetailsSO details;
    Combat::EntityStatsProgressionSO playerTable = Bench::StatsTable(1e9f, 200.f);
    Combat::EntityStatsProgressionSO enemyTable = Bench::StatsTable(1e9f, 10.f);
    Player::Character* character = nullptr;
    std::vector<Combat::EnemyEntity*> enemies;
    ArtemisDescentPassive artemis;
    EtherealSwordsPassive swords;
    ElementalSpiritPassive spirit;
    ThundershockPassive shock;
    WraithBladesPassive blades;
    PactWithTheForestPassive pact;
    TwilightRiftPassive rift;
    Enemies::EnemyDetailsSO carrierKind;
    bool withBlessings;
    int frame = 0;
    // The room the global hooks answer for. Their lambdas capture nothing and reach the room
    // through this pointer, so the room built last takes over, and an earlier one must have
    // finished playing by then.
    static inline Room* current = nullptr;

    explicit Room(bool blessings) : withBlessings(blessings) {
        current = this;
        // The run scene is registered with an empty builder: it becomes loadable under its real
        // name while the constructor places everything itself.
        world.scenes().Register(std::string(Foundation::Settings::runSceneName), [](Engine::World&) {});
        world.scenes().Load(Foundation::Settings::runSceneName);
        details.characterID = "Bench";
        Engine::Object& player = Bench::InstantiateBenchPlayer(world, nullptr, [](Engine::Object& o) { o.AddComponent<Combat::CombatEntity>(); });
        character = player.GetComponent<Player::Character>();
        character->InitializeCharacter(details);
        character->entityStats->InitializeEntityStats(&playerTable, 1);
        character->health->SetHealth(1000000000);
        // Gives a null pair while there is no room or its player is not built yet, because the
        // hook is in place before everything is.
        Foundation::runCharacterFinder = [] {
            Player::Character* c = current ? current->character : nullptr;
            return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
        };
        // Appends to the caller's list without clearing it. Unlike the character hook it does not
        // check for a missing room, so it must be removed before the pointer is reset.
        aliveEnemiesSource = [](std::vector<Combat::EnemyEntity*>& into) {
            for (Combat::EnemyEntity* e : current->enemies)
                if (!e->health->IsDead()) into.push_back(e);
        };
        // The spirit copy gets its timings here and no activation event in Step; the other three
        // have empty settings and are raised from Step.
        carrierKind.passiveCopies = Engine::Json::parse(R"({"EnemyElementalSpirit": {"idleStateDuration": 1, "prepStateDuration": 0.5,
            "cooldown": 1}, "EnemyEtherealSwords": {}, "EnemyArtemisDescent": {}, "EnemyTwilightRift": {}})");
        // Three rings round the player, 1.5 to 4.5 units out.
        for (int i = 0; i < kEnemies; ++i) {
            // The angle goes round once every 25 enemies while the ring changes with each one.
            // Enemies 0, 25 and 50 share angle 0 but stand at 1.5, 3 and 4.5 units, so no two are
            // placed on the same spot.
            const float angle = 6.2831853f * static_cast<float>(i) / 25.f;
            const float radius = 1.5f + 1.5f * static_cast<float>(i % 3);
            StandIn* e = &Bench::InstantiateStandInEnemy(world, &enemyTable, {std::cos(angle) * radius, std::sin(angle) * radius, 0.f});
            Engine::Object& body = e->object();
            // List order matters: the first kCarriers entries are the ones given copies, and Step
            // raises abilities by the same index.
            enemies.push_back(e);
            if (withBlessings && i < kCarriers) {
                // The copies go on before the spawn event, so they are already on the body when it
                // is raised with their settings.
                AddEnemyBlessingCopies(body);
                body.GetComponent<Combat::CombatEvents>()->InvokeEnemySpawnedEvent(&carrierKind);
            }
        }
        if (withBlessings) InstallGradeEight(player);
        world.RunPendingStarts();
        // Two settling frames, stepped on the world directly, so the input counter still starts at
        // 0.
        world.StepFrames(2, kFrame);
    }
    // Clears the hooks before the members are destroyed, so neither can reach a room that is going
    // away.
    ~Room() {
        Foundation::runCharacterFinder = nullptr;
        aliveEnemiesSource = nullptr;
        current = nullptr;
    }

    void InstallGradeEight(Engine::Object& player) {
        artemis.passiveName = "ArtemisDescent";
        artemis.arrowParam = Hit(30, 1.1f);
        artemis.arrowsNumber = 8;
        artemis.cooldown = 4.f;
        artemis.range = 8.f;
        swords.passiveName = "EtherealSwords";
        swords.damageParameters = Hit(36, 1.2f);
        swords.numberOfSwords = 6;
        swords.spawnSwordsNum = 3;
        swords.fireRate = 0.6f;
        swords.spawnRate = 1.5f;
        spirit.passiveName = "ElementalSpirit";
        spirit.damageParameters = Hit(30, 1.f);
        spirit.numberOfTargets = 5;
        spirit.spiritCooldown = 5.f;
        spirit.searchRange = 8.f;
        shock.passiveName = "Thundershock";
        shock.damageParameters = Hit(40, 1.3f);
        shock.numberOfTargets = 7;
        shock.effectRange = 6.f;
        shock.statickStacksTrigger = 60;
        shock.statickStacksPerAttack = 8;
        shock.statickStacksPerDash = 16;
        blades.passiveName = "WraithBlades";
        blades.bladeParam = Hit(22, 0.9f);
        blades.bladesNum = 7;
        blades.range = 5.f;
        blades.cooldown = 3.5f;
        blades.contactCd = 0.3f;
        blades.bladeSize = 1.3f;
        pact.passiveName = "PactWithTheForest";
        pact.param = Hit(34, 1.2f);
        pact.summonsPerAttack = 5;
        pact.cooldown = 3.f;
        pact.childRange = 8.f;
        rift.passiveName = "TwilightRift";
        rift.damageParameters = Hit(34, 1.2f);
        rift.instances = 7;
        rift.waveCooldown = 1.2f;
        rift.size = 1.4f;
        rift.waveDistance = 6.f;
        // The passives are plain members of the room, so casting the const away is legal. Grade
        // and figures must be set before a passive is executed on the player.
        for (const PassiveAbility* p : std::initializer_list<const PassiveAbility*>{&artemis, &swords, &spirit, &shock, &blades, &pact, &rift}) {
            PassiveAbility* grade = const_cast<PassiveAbility*>(p);
            grade->passiveGrade = 8;
            p->ExecutePassiveAbility(player);
        }
    }

    // One frame of play: the same inputs with or without the blessings.
    void Step() {
        Combat::CombatEvents& hub = *character->combatEvents;
        character->motionEvents->InvokeMotionStepEvent();
        // Swings fall on multiples of 24, dodges on 60 past a multiple of 120 and enemy abilities
        // on 30 past it. Those leave remainders 12 and 6 when divided by 24, so no two kinds of
        // input share a frame.
        if (frame % 24 == 0) {
            hub.InvokeAutoAttackEvent(0, {1.f, 0.f, 0.f}, 1.f, false);
            // The swing strikes the nearest enemy.
            Combat::EnemyEntity* e = enemies[static_cast<std::size_t>((frame / 24) % kEnemies)];
            const Combat::DamageResult r(character->entityStats.get(), e->entityStats.get(), 50, Combat::DamageType::Physical, false, false, false);
            e->health->TakeDamage(r);
            Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, r, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                                  Player::SkillAction::NormalAttack);
        }
        if (frame % 120 == 60) {
            character->motionEvents->InvokeDodgeEvent(1.f);
            hub.InvokePerformSkill(Player::SkillAction::Dodge, {}, 0);
        }
        // The component lookups and events here run in the room with blessings alone, so their
        // cost counts towards the added mean.
        if (withBlessings && frame % 120 == 30)
            for (int i = 0; i < kCarriers; ++i) {
                Combat::CombatEvents& enemyHub = *enemies[static_cast<std::size_t>(i)]->object().GetComponent<Combat::CombatEvents>();
                enemyHub.InvokeEnemyEthSwordsActivatedEvent(nullptr, 3);
                enemyHub.InvokeEnemyArtemisDescentActivatedEvent(Hit(5, 0.5f), 4);
                enemyHub.InvokeEnemyTwilightRiftActivatedEvent(Hit(5, 0.7f));
            }
        world.Step(kFrame);
        ++frame;
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct FrameStats {
    double mean = 0.0, worst = 0.0, allocsPerFrame = 0.0;
};

// Runs 1800 frames unmeasured, which is 75 swings or one on each enemy, then times each further
// step on its own. The room keeps its state between calls, and frames must be above zero as it
// divides the totals.
FrameStats Play(Room& room, int frames) {
    for (int i = 0; i < 1800; ++i) room.Step();  // warm-up: every pool, piece and buffer has grown
    FrameStats out;
    const long before = Bench::AllocationCount();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        room.Step();
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        // Holds the sum until the loop ends, then is divided into the mean.
        out.mean += ms;
        out.worst = std::max(out.worst, ms);
    }
    out.mean /= frames;
    // The cast comes before the division so that rare allocations still show: 3 in 1200 frames
    // give 0.0025, not 0.
    out.allocsPerFrame = static_cast<double>(Bench::AllocationCount() - before) / frames;
    return out;
}

void BM_SummonBlessingsRoomFrame(benchmark::State& state) {
    constexpr int kFrames = 1200;
    // The bare room must be played before the full one is built, since building the second
    // redirects the global hooks to it.
    Room bare(false);
    const FrameStats without = Play(bare, kFrames);
    Room full(true);
    FrameStats with;
    // Each iteration plays the same full room on for 3000 frames, a multiple of both 24 and 120,
    // so every measurement starts at the same point of the input cycle. The counters below keep
    // the last iteration's figures.
    for (auto _ : state) {
        with = Play(full, kFrames);
        // Manual time is given in seconds, so the benchmark's reported time is the mean frame, not
        // the length of the whole play.
        state.SetIterationTime(with.mean / 1000.0);
    }
    state.counters["mean_ms"] = with.mean;
    state.counters["worst_ms"] = with.worst;
    state.counters["room_alone_mean_ms"] = without.mean;
    state.counters["room_alone_worst_ms"] = without.worst;
    state.counters["added_mean_ms"] = with.mean - without.mean;
    state.counters["allocs_per_frame"] = with.allocsPerFrame;
    std::printf("aim: added mean <= 0.5 ms, 0 allocations per frame; room alone %.3f ms, with the blessings %.3f ms (worst %.3f)\n",
                without.mean, with.mean, with.worst);
}
// The count is fixed because the library would otherwise choose it from the tiny manual times and
// replay the room many more times.
BENCHMARK(BM_SummonBlessingsRoomFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace Duskreach::Passives
