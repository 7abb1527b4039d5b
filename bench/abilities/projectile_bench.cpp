// Shots and impacts at the scale of a crowded fight. Live projectiles: 2,000 in flight, a fifth
// of them homing on live targets, stepped by the world (ticks and physics) for 1,000 frames; the
// counters give the time per projectile-frame and the allocations per frame once every pool is
// warm. Shots: takes and launches at a full pool. Impacts: 1,000 a second into a pool capped at
// 64, each visual showing for half a second, so most takes recycle a visual still in use.
// Lobs: 500 lobbed shots with ground shadows in flight, each thrown again as soon as it lands.
#include "support/allocation_count.h"
#include "support/code_assets.h"
#include "abilities/projectiles/ballistic_projectile.h"
#include "abilities/projectiles/base_projectile.h"
#include "abilities/projectiles/homing_projectile.h"
#include "abilities/projectiles/projectile_prefabs.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/projectile_data.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Testing::PreloadedPoolRow;
using Testing::RegisterCodeAsset;

constexpr float kFrame = 1.f / 60.f;
constexpr const char* kStraightKey = "Bench/Straight";
constexpr const char* kHomingKey = "Bench/Homing";
constexpr const char* kImpactKey = "Bench/Impact";
constexpr const char* kLobKey = "Bench/Lob";
constexpr const char* kShadowKey = "Bench/Shadow";

struct Arena {
    explicit Arena(int shots, int homing, int impacts, float impactSeconds, int lobs = 1) {
        Foundation::PoolManager::InitializeOnLoad();
        ProjectilePrefabs::Register();
        RegisterCodeAsset("ProjectileTemplate", kStraightKey, Engine::Json::object());
        RegisterCodeAsset("ProjectileTemplate", kHomingKey, Engine::Json{{"homing", true}});
        RegisterCodeAsset("ImpactVisual", kImpactKey, Engine::Json{{"duration", impactSeconds}, {"count", 6}});
        RegisterCodeAsset("ProjectileTemplate", kLobKey, Engine::Json{{"ballistic", true}});
        RegisterCodeAsset("ProjectileShadowTemplate", kShadowKey, Engine::Json::object());
        pools = &world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        pools->poolArray = {PreloadedPoolRow(kStraightKey, shots, "BaseProjectile"), PreloadedPoolRow(kHomingKey, std::max(homing, 1), "BaseProjectile"),
                            PreloadedPoolRow(kImpactKey, impacts, "ImpactEffect"), PreloadedPoolRow(kLobKey, lobs, "BaseProjectile"),
                            PreloadedPoolRow(kShadowKey, lobs, "PoolObjectComponent")};
        world.StepFrames(2, kFrame);
        owner = &world.CreateObject("Owner");
        owner->AddComponent<Combat::EntityStats>();
        impact = std::make_shared<ImpactEffectSO>();
        impact->impactVfxPoolKey = kImpactKey;
        impact->sizeMin = impact->sizeMax = 1.f;
        straight = Kind(kStraightKey);
        homingKind = Kind(kHomingKey);
        lob = Kind(kLobKey);
        lob->range = 6.f;
        lob->projectileShadow = kShadowKey;
        lob->Initialize();
    }
    ~Arena() {
        Foundation::PoolManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    std::shared_ptr<ProjectileData> Kind(const char* key) const {
        auto kind = std::make_shared<ProjectileData>();
        kind->projectileKeys = {key};
        kind->impactEffect = impact;
        kind->speed = 1.5f;
        kind->range = 1e9f;  // they fly for the whole run
        kind->projectileColliderSize = {0.3f, 0.1f};
        kind->damageParameters.baseDamage = 5.f;
        kind->Initialize();
        return kind;
    }
    BaseProjectile* Launch(const ProjectileData& kind, Engine::Vec3 at, Engine::Vec3 direction, Engine::Object* target) {
        auto* shot = pools->GetFromPool<BaseProjectile>(kind.GetKey(), at);
        if (shot)
            shot->InitialiseProjectile(&kind, owner, target, direction, nullptr, Player::SkillAction::A,
                                       Player::PassiveCategory::None, nullptr);
        return shot;
    }

    Engine::World world;
    Foundation::PoolManager* pools = nullptr;
    Engine::Object* owner = nullptr;
    std::shared_ptr<ImpactEffectSO> impact;
    std::shared_ptr<ProjectileData> straight;
    std::shared_ptr<ProjectileData> homingKind;
    std::shared_ptr<ProjectileData> lob;
};

void BM_LiveProjectiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int homing = count / 5;
    const int frames = 1000;
    Arena arena(count - homing, homing, 64, 0.5f);
    // Targets the homing shots chase; they have no collider, so the shots never end on them.
    std::vector<Engine::Object*> targets;
    for (int i = 0; i < 20; ++i) {
        Engine::Object& t = arena.world.CreateObject("Target");
        t.AddComponent<Combat::Health>();
        t.SetPosition({std::cos(i * 0.314f) * 40.f, std::sin(i * 0.314f) * 40.f, 0.f});
        targets.push_back(&t);
    }
    // Spread on a grid two units apart, each heading its own way.
    for (int i = 0; i < count; ++i) {
        const Engine::Vec3 at{static_cast<float>(i % 50) * 2.f - 50.f, static_cast<float>(i / 50) * 2.f - 40.f, 0.f};
        const float a = static_cast<float>(i) * 2.399f;
        const Engine::Vec3 direction{std::cos(a), std::sin(a), 0.f};
        if (i < homing)
            arena.Launch(*arena.homingKind, at, direction, targets[static_cast<std::size_t>(i) % targets.size()]);
        else
            arena.Launch(*arena.straight, at, direction, nullptr);
    }
    arena.world.StepFrames(5, kFrame);  // every shot started, every hook list joined

    double seconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) arena.world.Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += Bench::AllocationCount() - before;
    }
    const double projectileFrames = static_cast<double>(state.iterations()) * frames * count;
    state.counters["ns/projectile-frame"] = seconds * 1e9 / projectileFrames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * frames);
    int alive = 0;
    for (BaseProjectile* shot : arena.pools->object().GetComponentsInChildren<BaseProjectile>(true))
        if (shot->object().activeSelf()) ++alive;
    state.counters["alive"] = alive;
}
BENCHMARK(BM_LiveProjectiles)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The flight step alone, without the engine's physics and drawing: each shot's per-frame step
// called in turn, as the world's tick walk does.
class FlightStraight : public BaseProjectile {
public:
    using BaseProjectile::Tick;
};
class FlightHoming : public HomingProjectile {
public:
    using HomingProjectile::Tick;
};

void BM_FlightStepOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int homing = count / 5;
    const int frames = 1000;
    Arena arena(1, 1, 64, 0.5f);
    std::vector<Engine::Object*> targets;
    for (int i = 0; i < 20; ++i) {
        Engine::Object& t = arena.world.CreateObject("Target");
        t.AddComponent<Combat::Health>();
        t.SetPosition({std::cos(i * 0.314f) * 40.f, std::sin(i * 0.314f) * 40.f, 0.f});
        targets.push_back(&t);
    }
    std::vector<FlightStraight*> straight;
    std::vector<FlightHoming*> homers;
    for (int i = 0; i < count; ++i) {
        Engine::Object& o = arena.world.CreateObject("Shot");
        const float a = static_cast<float>(i) * 2.399f;
        const Engine::Vec3 direction{std::cos(a), std::sin(a), 0.f};
        if (i < homing) {
            auto& shot = o.AddComponent<FlightHoming>();
            shot.InitialiseProjectile(arena.homingKind.get(), arena.owner, targets[static_cast<std::size_t>(i) % targets.size()],
                                      direction, nullptr, Player::SkillAction::A, Player::PassiveCategory::None, nullptr);
            homers.push_back(&shot);
        } else {
            auto& shot = o.AddComponent<FlightStraight>();
            shot.InitialiseProjectile(arena.straight.get(), arena.owner, nullptr, direction, nullptr, Player::SkillAction::A,
                                      Player::PassiveCategory::None, nullptr);
            straight.push_back(&shot);
        }
    }
    arena.world.Step(kFrame);  // a frame time for the steps to read
    double seconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            for (FlightHoming* shot : homers) shot->Tick();
            for (FlightStraight* shot : straight) shot->Tick();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += Bench::AllocationCount() - before;
    }
    const double projectileFrames = static_cast<double>(state.iterations()) * frames * count;
    state.counters["ns/projectile-frame"] = seconds * 1e9 / projectileFrames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * frames);
}
BENCHMARK(BM_FlightStepOnly)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Launches at a full pool: each take recycles the oldest shot in flight.
void BM_LaunchAtTheCap(benchmark::State& state) {
    Arena arena(256, 1, 64, 0.5f);
    for (int i = 0; i < 256; ++i) arena.Launch(*arena.straight, {}, {1.f, 0.f, 0.f}, nullptr);
    arena.world.StepFrames(2, kFrame);
    const long before = Bench::AllocationCount();
    long launches = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) arena.Launch(*arena.straight, {0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}, nullptr);
        launches += 1000;
    }
    state.counters["allocs/shot"] = static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(launches);
    state.SetItemsProcessed(launches);
}
BENCHMARK(BM_LaunchAtTheCap)->Unit(benchmark::kMicrosecond);

// 1,000 impacts a second for ten simulated seconds into a pool capped at 64.
void BM_ImpactsIntoACappedPool(benchmark::State& state) {
    Arena arena(1, 1, 64, 0.5f);
    for (int i = 0; i < 64; ++i) arena.impact->PlayImpactVfx({});
    arena.world.StepFrames(2, kFrame);
    const int frames = 600;
    double carry = 0.0;
    long played = 0;
    long allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            carry += 1000.0 * kFrame;
            for (; carry >= 1.0; carry -= 1.0, ++played)
                arena.impact->PlayImpactVfx({static_cast<float>(played % 17), static_cast<float>(played % 13), 0.f});
            arena.world.Step(kFrame);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["us/impact"] = seconds * 1e6 / static_cast<double>(played);
    state.counters["allocs/impact"] = static_cast<double>(allocations) / static_cast<double>(played);
    state.counters["pool"] = arena.pools->PoolCount(kImpactKey);
}
BENCHMARK(BM_ImpactsIntoACappedPool)->Unit(benchmark::kMillisecond)->Iterations(3);

// Lobbed shots with shadows, stepped by the world; each one that landed is thrown again from
// the pool in the next frame, so the counters include the takes, the shadows and the landings.
void BM_BallisticThrows(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int frames = 600;
    // Each landing shows an impact until its last particle dies, up to 0.9 s (a 0.5 s burst,
    // particles living up to 0.4 s), and the lobs land about their own count a second: the pool
    // holds that many with room to spare, since a full pool refuses the take and logs it, which
    // the counters would then measure instead of the throws.
    Arena arena(1, 1, count * 5 / 4, 0.5f, count);
    long throws = 0;
    auto throwOne = [&](BallisticProjectile& shot) {
        const float a = static_cast<float>(throws) * 2.399f;
        shot.object().SetPosition({});
        shot.InitialiseProjectile(arena.lob.get(), arena.owner, nullptr, {std::cos(a), std::sin(a), 0.f}, nullptr,
                                  Player::SkillAction::A, Player::PassiveCategory::None, nullptr);
        ++throws;
    };
    for (int i = 0; i < count; ++i)
        if (auto* shot = arena.pools->GetFromPool<BallisticProjectile>(kLobKey, {})) throwOne(*shot);
    std::vector<BallisticProjectile*> lobs = arena.pools->object().GetComponentsInChildren<BallisticProjectile>(true);
    // Landed ones are thrown again as a launcher would after its take.
    auto throwAll = [&] {
        for (BallisticProjectile* shot : lobs)
            if (!shot->object().activeSelf()) throwOne(*shot);
    };
    arena.world.StepFrames(120, kFrame);  // every pool and hook list warm, a round of landings done
    throwAll();
    throws = 0;
    double seconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            arena.world.Step(kFrame);
            throwAll();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += Bench::AllocationCount() - before;
    }
    const double lobFrames = static_cast<double>(state.iterations()) * frames * count;
    state.counters["ns/lob-frame"] = seconds * 1e9 / lobFrames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * frames);
    state.counters["throws"] = static_cast<double>(throws);
}
BENCHMARK(BM_BallisticThrows)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
