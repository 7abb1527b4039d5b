// A wave of drops: 30 enemies die at once around the player into a room that already holds 100 pickups waiting on
// the floor; every death drops Rozuvov, experience and a material that pop out, hop back and
// chase the player. Each iteration is one frame with its physics step. Aim: the physics step
// with the pickups <= 0.3 ms on average, and no allocation per frame once the pools are warm.
// The side by side moves the same number of points along the same arcs and chases on plain
// arrays: a floor to compare with, not the figure that binds.
#include "combat/combat_events.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/settings.h"
#include "items/drop_data.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/pickup.h"
#include "items/pickup_spawner.h"
#include "items/pickup_template.h"
#include "items/pickups/experience_pickup.h"
#include "items/pickups/rozuvov_pickup.h"
#include "player/character.h"
#include "support/code_assets.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"
#include "support/side_by_side.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <vector>

namespace Duskreach::Items {
namespace {

constexpr int kDeaths = 30;
constexpr int kWaiting = 100;
constexpr int kWaveFrames = 150;  // a wave every three seconds: the last one has been collected

Engine::Object* thePlayer = nullptr;
Foundation::CurrentCharacter FindPlayer() { return {thePlayer->GetComponent<Player::Character>(), thePlayer}; }

void BM_ThirtyDeathsIntoAHundredPickups(benchmark::State& state) {
    Engine::World world;
    world.scenes().Register(std::string(Foundation::Settings::runSceneName), nullptr);
    world.scenes().Load(Foundation::Settings::runSceneName);
    world.Step(0.02f);
    auto ore = std::make_shared<InventoryUnit>();
    ore->ItemID = "BenchOre";
    ore->MaxStack = 1000000;
    Items::LookupCache["BenchOre"] = ore;
    Foundation::PoolManager::InitializeOnLoad();
    PickupTemplate::Register();
    Testing::RegisterCodeAsset(PickupTemplate::kType, PickupSpawner::kPickupPoolKey, Engine::Json::object());
    world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = {
        Testing::PreloadedPoolRow(PickupSpawner::kPickupPoolKey, 256, "Pickup")};
    Engine::Object& player = world.CreateObject("Player");
    player.SetTag(std::string(Foundation::Settings::playerTag));
    player.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
    player.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
    player.AddComponent<Player::Character>();
    thePlayer = &player;
    const Foundation::CurrentCharacterFinder previous = std::exchange(Foundation::runCharacterFinder, &FindPlayer);
    world.Step(0.02f);

    // What stays on the floor, far from the player, and what each death drops.
    auto waiting = std::make_shared<DropData>();
    waiting->moveTowardsPicker = false;
    waiting->lifetime = 1e6f;
    auto coin = std::make_shared<DropData>();
    coin->pickupEffect = std::make_shared<RozuvovPickup>();
    auto exp = std::make_shared<DropData>();
    exp->pickupEffect = std::make_shared<ExperiencePickup>();
    auto material = std::make_shared<DropData>();
    material->dropId = "BenchOre";
    material->pickedInInventory = true;
    material->pickupEffect = std::make_shared<ExperiencePickup>();
    auto table = std::make_shared<DropConfigSO>();
    for (const auto& d : {coin, exp, material}) table->drops.push_back(Drop{.pickup = d, .baseChance = 100.f});

    for (int i = 0; i < kWaiting; ++i)
        if (auto* p = Foundation::PoolManager::Instance()->GetFromPool<Pickup>(
                PickupSpawner::kPickupPoolKey, {-20.f + static_cast<float>(i % 10) * 1.2f, 12.f + static_cast<float>(i / 10), 0.f}))
            p->InitializeDrop(waiting.get(), 0, 0);
    std::vector<PickupSpawner*> bodies;
    for (int i = 0; i < kDeaths; ++i) {
        Engine::Object& body = world.CreateObject("Enemy");
        body.SetPosition({std::cos(static_cast<float>(i)) * 2.f, std::sin(static_cast<float>(i)) * 2.f, 0.f});
        body.AddComponent<Combat::CombatEvents>();
        auto& spawner = body.AddComponent<PickupSpawner>();
        spawner.testDrop = true;
        spawner.level = 5;
        bodies.push_back(&spawner);
    }
    world.Step(0.02f);
    for (PickupSpawner* s : bodies) s->SetDropConfig(table, 5);

    int frame = 0;
    auto oneFrame = [&] {
        if (frame++ % kWaveFrames == 0)
            for (PickupSpawner* s : bodies) s->DropItems();
        world.Step(0.02f);
    };
    // The pools, the routine frames and the scheduler's timing wheel (a lifetime is 30 s) warm up.
    for (int i = 0; i < 2000; ++i) oneFrame();

    double total = 0.0, worst = 0.0;
    long frames = 0;
    const long before = Bench::AllocationCount();
    // DUSKREACH_ALLOC_TRACE=1 lists where the measured frames allocate.
    if (std::getenv("DUSKREACH_ALLOC_TRACE")) Bench::TraceAllocations(true);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        oneFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        worst = std::max(worst, ms);
        ++frames;
    }
    const long allocations = Bench::AllocationCount() - before;
    if (std::getenv("DUSKREACH_ALLOC_TRACE")) Bench::PrintAllocationSites(6);
    state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["worst_ms"] = worst;
    state.counters["live"] = static_cast<double>(world.FindObjectsOfType<Pickup>().size());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations),
                                                        benchmark::Counter::kAvgIterations);
    state.SetLabel("aim: mean <= 0.3 ms, 0 allocs/frame");
    Foundation::runCharacterFinder = previous;
    thePlayer = nullptr;
    Items::LookupCache.erase("BenchOre");
    Foundation::PoolManager::InitializeOnLoad();
}
BENCHMARK(BM_ThirtyDeathsIntoAHundredPickups)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The floor: 190 points on plain arrays, popped on an arc, then chasing a point with a speed that
// grows every step, at the same fixed step.
void BM_PlainArraysPickupMotion(benchmark::State& state) {
    constexpr int kPoints = kWaiting + 3 * kDeaths;
    std::vector<float> x(kPoints), y(kPoints), vx(kPoints, 0.f), vy(kPoints, 0.f), speed(kPoints, 2.f), t(kPoints, 0.f);
    for (int i = 0; i < kPoints; ++i) {
        x[static_cast<std::size_t>(i)] = std::cos(static_cast<float>(i)) * 4.f;
        y[static_cast<std::size_t>(i)] = std::sin(static_cast<float>(i)) * 4.f;
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (i < static_cast<std::size_t>(kWaiting)) continue;
            t[i] += 0.02f;
            if (t[i] < 1.f) {
                y[i] += 4.f * (1.f - 2.f * t[i]) * 0.02f;
                continue;
            }
            const float d = std::sqrt(x[i] * x[i] + y[i] * y[i]);
            if (d < 0.3f) {
                t[i] = 0.f;
                speed[i] = 2.f;
                x[i] = 4.f;
                continue;
            }
            vx[i] = -x[i] / d * speed[i];
            vy[i] = -y[i] / d * speed[i];
            x[i] += vx[i] * 0.02f;
            y[i] += vy[i] * 0.02f;
            speed[i] += 0.25f;
        }
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_PlainArraysPickupMotion)->Unit(benchmark::kMicrosecond);

DUSKREACH_SIDE_BY_SIDE("30 deaths into 100 live pickups, one frame", "BM_ThirtyDeathsIntoAHundredPickups",
                       "BM_PlainArraysPickupMotion", 100.0);

}  // namespace
}  // namespace Duskreach::Items
