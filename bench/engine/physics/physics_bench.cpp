// A room of tile walls with 75 dynamic circle bodies and 200 kinematic trigger bodies that
// circle in place: one physics step with every trigger-stay callback, and 1,000 overlap-circle
// queries into a buffer of 64.
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/tile_walls_collider.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Measures fixed physics steps and circle queries in a seeded room. The Room constructor builds
// the world and runs ten warm-up steps; each later Room::Step sets the zones' targets, then runs
// the physics once. Counters on the zones add to the shared Room::stays, which the two step
// benchmarks read as a difference from its value after warm-up. The query benchmark never steps
// the room after that, so its timed loop sees bodies at rest in one place.
class StayCounter : public Component {
public:
    explicit StayCounter(long& count) : count_(&count) {}
    void OnTriggerStay(Collider&) override { ++*count_; }

private:
    long* count_;
};

// Each StayCounter holds a pointer to this room's stays, so a Room must stay where it was built: a
// copy or move would leave the counters adding to the old one.
struct Room {
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    World world;
    // Initialised from world, so world has to be declared above it.
    Physics& physics = world.GetService<Physics>();
    std::vector<Rigidbody*> zones;
    // Runs parallel to zones: homes[i] is the centre that zones[i] circles.
    std::vector<Vec2> homes;
    long stays = 0;
    int step = 0;

    Room() {
        // All draws come from this one sequence, so an added, removed or reordered draw shifts
        // every later position and changes the stay counts.
        RandomGenerator random(11);
        TileWallGrid grid;
        grid.width = kWidth;
        grid.height = kHeight;
        grid.solid.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool border = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
                // Pillars stand at x = 4, 12, 20, 28, 36 and y = 3, 9, 15, 21, 27, which makes 25
                // single tiles inside the border.
                bool pillar = x % 8 == 4 && y % 6 == 3;
                grid.SetSolid(x, y, border || pillar);
            }
        world.CreateObject("walls").AddComponent<TileWallsCollider>(TileWallsColliderDef{.grid = grid});

        int enemy = LayerMask::NameToLayer("Enemy");
        for (int i = 0; i < 75; ++i) {
            Object& o = world.CreateObject("enemy");
            o.SetLayer(enemy);
            o.SetPosition({random.Range(2.f, kWidth - 2.f), random.Range(2.f, kHeight - 2.f)});
            // Without NeverSleep, bodies that come to rest could drop out of the simulation and
            // make later steps cheaper.
            auto& rb = o.AddComponent<Rigidbody>(
                RigidbodyDef{.freezeRotation = true, .sleepMode = SleepMode::NeverSleep});
            o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.4f, .material = {0.f, 0.5f}});
            rb.SetVelocity({random.Range(-3.f, 3.f), random.Range(-3.f, 3.f)});
        }
        for (int i = 0; i < 200; ++i) {
            Object& o = world.CreateObject("zone");
            Vec2 home{random.Range(2.f, kWidth - 2.f), random.Range(2.f, kHeight - 2.f)};
            o.SetPosition(home);
            zones.push_back(&o.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic}));
            o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 1.f, .isTrigger = true});
            o.AddComponent<StayCounter>(stays);
            homes.push_back(home);
        }
        for (int i = 0; i < 10; ++i) Step();
    }

    void Step() {
        ++step;
        float a = static_cast<float>(step) * 0.05f;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            // Zone i runs i radians ahead of zone 0, so the zones do not move in unison. At 0.05
            // radians a step a full circle takes about 126 steps.
            float phase = a + static_cast<float>(i);
            zones[i]->MovePosition(homes[i] + Vec2{std::cos(phase), std::sin(phase)} * 0.5f);
        }
        // The targets must be set before this call, which moves the bodies. The physics is stepped
        // directly, so no world frame is timed with it.
        physics.FixedStep();
    }
};

void BM_PhysicsStepWithTriggerStays(benchmark::State& state) {
    Room room;
    long before = room.stays;
    int steps = 0;
    for (auto _ : state) {
        room.Step();
        ++steps;
    }
    // Only zones carry a counter, so contacts are counted from the zones' side. The max avoids a
    // division by zero if no step ran.
    state.counters["stays_per_step"] = static_cast<double>(room.stays - before) / std::max(steps, 1);
}
BENCHMARK(BM_PhysicsStepWithTriggerStays)->Unit(benchmark::kMicrosecond);

// The same room over a fixed 200 steps, once: the stay count is a fingerprint of the pairs found,
// to set one build of the trigger pass against another.
void BM_PhysicsTwoHundredStepsStayCount(benchmark::State& state) {
    for (auto _ : state) {
        // The room is built inside the timed loop, so the reported time includes its set-up and
        // warm-up; the stay count does not.
        Room room;
        long before = room.stays;
        for (int i = 0; i < 200; ++i) room.Step();
        state.counters["stays"] = static_cast<double>(room.stays - before);
    }
}
BENCHMARK(BM_PhysicsTwoHundredStepsStayCount)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OverlapCircleInto64Times1000(benchmark::State& state) {
    Room room;
    RandomGenerator random(5);
    std::vector<Vec2> points;
    // Drawn before the loop, so random number generation is not timed and each iteration asks the
    // same 1,000 questions.
    for (int i = 0; i < 1000; ++i)
        points.push_back({random.Range(1.f, Room::kWidth - 1.f), random.Range(1.f, Room::kHeight - 1.f)});
    std::array<Collider*, 64> buffer{};
    LayerMask mask = LayerMask::Everything();
    long found = 0;
    for (auto _ : state) {
        for (Vec2 p : points) found += room.physics.OverlapCircle(p, 3.f, buffer, mask);
        benchmark::DoNotOptimize(buffer.data());
    }
    // The explicit template argument is needed because iterations() and the literal 1 have
    // different types, which std::max cannot deduce together.
    state.counters["hits_per_query"] =
        static_cast<double>(found) / (1000.0 * static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}
BENCHMARK(BM_OverlapCircleInto64Times1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::Engine
