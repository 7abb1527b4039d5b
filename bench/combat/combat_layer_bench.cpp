// The combat layer in a full room: 75 enemies carrying elements, poison, bleed, two burns each
// and contact receivers; a melee area hitbox striking 20 of them four times a second; five
// damage zones with a half-second cooldown each over about 30 of them; and 1,000 hits a second
// dealt through the hitbox code with alternating elements, so reactions fire. One iteration is
// one simulated second at 60 frames; the counters give the mean and the worst frame.
#include "support/allocation_count.h"
#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/contact_damage_dealer.h"
#include "combat/contact_damage_receiver.h"
#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/reaction_prefabs.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "combat/utils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Duskreach::Combat {
namespace {

// Times the combat layer one 60-frame second at a time. Room builds the scene once, with the
// player, a grid of enemies, the sword and the zones in one world. The benchmark loop renews
// health and conditions through Afflict before the clock starts, then in each frame toggles the
// blade, deals the direct hits and steps the world, in that order. The random state is set before
// Room is built, so anything rolled during setup repeats as well.
constexpr int kEnemies = 75;
constexpr int kFrames = 60;
constexpr float kFrame = 1.f / 60.f;

// An enemy as the combat layer sees one; nothing here listens for the enemy in a hit report.
class RoomEnemy final : public EnemyEntity {
public:
    Engine::Handle<Enemies::Enemy> AsEnemy() override { return nullptr; }
};

// Each row becomes a stat with a single level, so {Stats::ATK, 120.f} gives levels = {120}. Rows
// keep the order given, and a repeated stat is not merged.
EntityStatsProgressionSO Table(std::initializer_list<std::pair<Stats, float>> rows) {
    EntityStatsProgressionSO table;
    table.address = "Bench";
    for (const auto& [stat, value] : rows) {
        ProgressionStatSO row;
        row.stat = stat;
        row.levels = {value};
        table.progressionStats.push_back(row);
    }
    return table;
}

// A Room must stay where it was built: the spawn templates take the addresses of its two tables,
// and its raw pointers refer to components inside its own world.
struct Room {
    Engine::World world;
    EntityStatsProgressionSO playerTable = Table({{Stats::ATK, 120.f}, {Stats::MAG, 60.f}, {Stats::REACTION_MASTERY, 50.f}, {Stats::XP_LVLUP, 100.f}});
    EntityStatsProgressionSO enemyTable = Table({{Stats::ATK, 40.f}, {Stats::DEF, 30.f}, {Stats::RES, 30.f}, {Stats::HP, 5000.f}, {Stats::XP_LVLUP, 100.f}});
    EntityStats* player = nullptr;
    std::vector<EnemyEntity*> enemies;
    DamageSource* melee = nullptr;
    Engine::CircleCollider* meleeBlade = nullptr;

    Room() {
        // The pool setup has an order: reset the static state, register the reaction prefabs, then
        // hand their rows to the pool manager.
        Foundation::PoolManager::InitializeOnLoad();
        ReactionPrefabs::Register();
        world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = ReactionPrefabs::PoolRows(40);
        // No biome keeper: no reaction is favoured here.
        world.CreateObject("Chains").AddComponent<ActionChainManager>();

        const EntityStatsProgressionSO* pt = &playerTable;
        Engine::Object& p = world.Instantiate(Engine::ObjectTemplate{"Player", [pt](Engine::Object& o) {
            o.SetTag("Player");
            o.SetPosition({-20.f, 0.f});
            o.AddComponent<CombatEvents>();
            o.AddComponent<EntityStats>(pt);
            o.AddComponent<Health>();
        }});
        player = p.GetComponent<EntityStats>();

        // 15 by 5 enemies, 0.6 apart.
        const EntityStatsProgressionSO* et = &enemyTable;
        for (int i = 0; i < kEnemies; ++i) {
            // Columns come from i % 15 and rows from i / 15: enemy 31 is column 1, row 2, at (0.6,
            // 1.2). The sword and zone positions below rely on this spacing.
            const Engine::Vec2 at{static_cast<float>(i % 15) * 0.6f, static_cast<float>(i / 15) * 0.6f};
            Engine::Object& e = world.Instantiate(Engine::ObjectTemplate{"Enemy", [et, at](Engine::Object& o) {
                o.SetPosition(at);
                o.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
                o.AddComponent<CombatEvents>();
                o.AddComponent<EntityStats>(et);
                o.AddComponent<Health>();
                o.AddComponent<ConditionDamageHandler>();
                o.AddComponent<ElementHandler>();
                o.AddComponent<ContactDamageReceiver>();
                o.AddComponent<RoomEnemy>();
                o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
                o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f, .isTrigger = true});
            }});
            auto* enemy = e.GetComponent<EnemyEntity>();
            // These handles are filled in by hand because Afflict reads e->health and the direct
            // hits are given the EnemyEntity, not its parts.
            enemy->health = e.GetComponent<Health>();
            enemy->entityStats = e.GetComponent<EntityStats>();
            enemy->elementHandler = e.GetComponent<ElementHandler>();
            enemies.push_back(enemy);
        }

        // The melee swing covers the first four columns (20 enemies).
        Engine::Object& sword = world.CreateObject("Sword", &p);
        sword.SetTag("DamageCollider");
        sword.SetLayer(Engine::LayerMask::NameToLayer("PlayerHitbox"));
        // The enemy at (0, 0) is 1.5 away from here, and the two radii add up to 1.3 + 0.25 =
        // 1.55, so the swing just reaches the outer corners.
        sword.SetPosition({0.9f, 1.2f});
        sword.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        meleeBlade = &sword.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.3f, .isTrigger = true});
        melee = &sword.AddComponent<DamageSource>();
        // Off until the first swing, or the warm-up frames at the end of this constructor would
        // run with the blade over enemies before SetDamageData has been called.
        meleeBlade->SetEnabled(false);

        // Five zones, each over about 30 enemies.
        DamageParameters zoneDamage;
        zoneDamage.baseDamage = 5.f;
        zoneDamage.multiplier = 0.5f;
        for (int z = 0; z < 5; ++z) {
            Engine::Object& zone = world.CreateObject("Zone");
            // Centres run from x = 1.5 to 7.5 along the middle row. Steps of 1.5 with a radius of
            // 1.8 make neighbouring zones overlap, so some enemies take contact damage from more
            // than one.
            zone.SetPosition({1.5f + static_cast<float>(z) * 1.5f, 1.2f});
            zone.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
            zone.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.8f, .isTrigger = true});
            auto& dealer = zone.AddComponent<ContactDamageDealer>();
            dealer.InitializeContactDamageDealer(player, zoneDamage, Player::SkillAction::A, Player::PassiveCategory::None,
                                                 ReactionType::None, 1.f);
            dealer.SetElement(Combat::Utils::GetElement(ElementType::Venti), 0.2f, true);
            dealer.SetContactCooldown(0.5f);
            dealer.SetContactLayerMask(Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy")));
        }
        // These frames run before the first clock and allocation readings, which keeps start-up
        // work out of the counters.
        world.StepFrames(3, kFrame);
    }

    // The body runs before the members are destroyed, so the static state is reset while the world
    // still exists.
    ~Room() {
        Foundation::PoolManager::InitializeOnLoad();
        ActionChainManager::InitializeOnLoad();
    }

    // Full health, poison, bleed and two burns on everyone.
    void Afflict() {
        for (EnemyEntity* e : enemies) {
            Health* h = e->health.get();
            // One billion still fits an int and is far above the 5,000 HP in the table, so enemies
            // survive the hits and the load stays even.
            h->SetHealth(1000000000);
            CombatEvents* hub = e->object().GetComponent<CombatEvents>();
            hub->InvokeConditionAppliedEvent(ConditionType::Poison, 0.f, 3.f, {}, player);
            hub->InvokeConditionAppliedEvent(ConditionType::Bleed, 0.f, 3.f, {}, player);
            Element::ApplyBurn(player, h, 2.f);
            Element::ApplyBurn(player, h, 2.f);
        }
    }
};

void BM_CombatLayerSecond(benchmark::State& state) {
    Engine::Random::InitState(7);  // the same rolls every run, so figures compare
    Room room;
    DamageParameters hit;
    hit.damageType = DamageType::Physical;
    hit.baseDamage = 20.f;
    hit.multiplier = 1.f;
    hit.damageVariance = 0.1f;
    // The null last entry makes every fourth round of the room hit without an element.
    const Element* elements[] = {Combat::Utils::GetElement(ElementType::Ignis), Combat::Utils::GetElement(ElementType::Aqua),
                                 Combat::Utils::GetElement(ElementType::Terra), nullptr};
    double worst = 0.0, total = 0.0;
    long frames = 0;
    int next = 0;
    const long allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        room.Afflict();
        double second = 0.0;
        for (int f = 0; f < kFrames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            // Four swings a second, the blade out for one frame each.
            if (f % 15 == 0) {
                // The damage data goes in before the collider is enabled, so the step that first
                // sees the overlap has it. The blade is on for the steps of frames 0, 15, 30 and
                // 45, and goes off before the step of the frame after each.
                room.melee->SetDamageData(room.player, hit, true);
                room.meleeBlade->SetEnabled(true);
            } else if (f % 15 == 1) {
                room.meleeBlade->SetEnabled(false);
            }
            // 1,000 hits a second through the hitbox code.
            const int hits = (f + 1) * 1000 / kFrames - f * 1000 / kFrames;
            // Subtracting two running totals spreads the hits without drift: frame 0 gives 16 - 0
            // = 16, frame 1 gives 33 - 16 = 17, frame 2 gives 50 - 33 = 17, and the 60 counts add
            // up to exactly 1,000.
            for (int h = 0; h < hits; ++h) {
                EnemyEntity* target = room.enemies[static_cast<std::size_t>(next % kEnemies)];
                // The element changes after each full round of 75: hits 0 to 74 are Ignis, 75 to
                // 149 Aqua. An enemy therefore meets a different element on each visit. The count
                // carries over between iterations.
                DamageSource::DealDamage(hit, room.player, target, elements[(next / kEnemies) % 4]);
                ++next;
            }
            room.world.Step(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            second += ms;
            total += ms;
            ++frames;
        }
        // The library expects seconds, while the frames were summed in milliseconds.
        state.SetIterationTime(second / 1000.0);
    }
    state.counters["mean_frame_ms"] = total / static_cast<double>(std::max(frames, 1L));
    state.counters["worst_frame_ms"] = worst;
    // Unlike the times, this count spans the whole loop, so allocations made in Afflict are
    // included.
    state.counters["allocs/frame"] =
        static_cast<double>(Bench::AllocationCount() - allocationsBefore) / static_cast<double>(std::max(frames, 1L));
}
// UseManualTime reports what SetIterationTime was given. Twenty iterations make 1,200 frames, and
// the reported time divided by 60 is mean_frame_ms.
BENCHMARK(BM_CombatLayerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace Duskreach::Combat
