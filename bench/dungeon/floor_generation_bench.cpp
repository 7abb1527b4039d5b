// Generating floors 1 to 100 from the shipped tower data: each floor from its own seed, in the
// biomes in turn, with the graphs of the tower floor it stands for (the deepest for floors past
// the tower). Layout only (graph attempts and placement attempts), and the whole build with the
// rooms' scene objects (tile maps, doorways, penalty grids, doors). "failed/floor" counts the
// placement attempts thrown away before a floor fitted.
#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/floor_layout.h"
#include "dungeon/room_node_type_list.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/utils.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace Duskreach::Dungeon {
namespace {

// Measures dungeon generation over floors 1 to 100, once as bare layout and once through the
// builder in a running world. Both benchmarks load the levels here, then for each floor seed the
// generators, choose a biome and a level, and generate. The levels are picked by position, so the
// addresses must sort as text in floor order, and at least one level must be present.
std::vector<std::shared_ptr<const DungeonLevelSO>> TowerFloors() {
    std::vector<std::string> addresses = Engine::Assets::AddressesOfType("DungeonLevelSO");
    std::sort(addresses.begin(), addresses.end());
    std::vector<std::shared_ptr<const DungeonLevelSO>> floors;
    for (const std::string& a : addresses) floors.push_back(Engine::Assets::Load(a).As<DungeonLevelSO>());
    return floors;
}

// Both generators are reseeded, so a floor comes out the same whatever was generated before it and
// in every iteration. Floor 1 gets 7919 and 104729; the unsigned products would wrap rather than
// overflow.
void Seed(int floor) {
    Engine::Random::InitState(static_cast<std::uint32_t>(floor) * 7919u);
    Engine::SharedRandom::Seed(static_cast<std::uint32_t>(floor) * 104729u);
}

void BM_LayFloors1To100(benchmark::State& state) {
    const auto kinds = RoomNodeTypeListSO::Shared();
    const auto floors = TowerFloors();
    const RoomTemplateByBiomeList library = RoomTemplateByBiomeList::FromAssets();
    // One layout per biome is prepared outside the timed loop, indexed by the biome's value. The
    // layouts are given a pointer from kinds, which is declared earlier and so outlives them.
    std::vector<FloorLayout> layouts(static_cast<std::size_t>(kBiomeCount));
    for (const RoomTemplateByBiome& entry : library.roomTemplatesByBiome)
        layouts[static_cast<std::size_t>(entry.templateBiome)].SetTemplates(entry.biomeRoomTemplateList, kinds.get());
    long failed = 0, worst = 0, unbuilt = 0, rooms = 0;
    for (auto _ : state) {
        for (int floor = 1; floor <= 100; ++floor) {
            Seed(floor);
            // Floors past the last level reuse it: with 10 levels, floor 37 takes index min(37,
            // 10) - 1 = 9.
            const DungeonLevelSO& level = *floors[static_cast<std::size_t>(std::min<int>(floor, static_cast<int>(floors.size())) - 1)];
            // The modulus is one less than the biome count, so the last biome value is not used.
            FloorLayout& layout = layouts[static_cast<std::size_t>(floor % (kBiomeCount - 1))];
            bool built = false;
            long failedHere = 0;
            // Each outer pass draws a new graph and the inner loop retries that graph; success
            // ends both. A floor that fits on its third attempt adds 2 to failedHere, and one that
            // uses up every attempt also counts as unbuilt.
            for (int graphs = 0; graphs < DungeonBuilder::kMaxGraphAttempts && !built; ++graphs) {
                const auto graph = Foundation::Utils::GetRandomElement(level.roomNodeGraphList);
                for (int attempt = 0; attempt < DungeonBuilder::kMaxPlacementAttempts && !built; ++attempt) {
                    built = layout.TryPlace(*graph, floor);
                    failedHere += !built;
                }
            }
            failed += failedHere;
            worst = std::max(worst, failedHere);
            unbuilt += !built;
            rooms += static_cast<long>(layout.rooms.size());
            benchmark::DoNotOptimize(layout.rooms.size());
        }
    }
    const double floorsDone = static_cast<double>(state.iterations()) * 100.0;
    state.counters["failed/floor"] = static_cast<double>(failed) / floorsDone;
    state.counters["worst failed"] = static_cast<double>(worst);
    state.counters["unbuilt"] = static_cast<double>(unbuilt);
    state.counters["rooms/floor"] = static_cast<double>(rooms) / floorsDone;
    // Counting floors in millions makes the inverted rate come out in microseconds: 200 floors in
    // 0.05 s is 0.004 per second, which inverts to 250.
    state.counters["us/floor"] = benchmark::Counter(floorsDone / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_LayFloors1To100)->Unit(benchmark::kMillisecond);

void BM_BuildFloorsWithSceneObjects(benchmark::State& state) {
    // Lower log levels are silenced so that writing messages does not add to the build time.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    const auto floors = TowerFloors();
    Engine::World world;
    DungeonBuilder::InitializeOnLoad();
    DungeonBuilder& builder = world.CreateObject("Builder").AddComponent<DungeonBuilder>();
    // Raised to the full attempt limit so that the per-frame budget does not spread one graph's
    // attempts over several frames.
    builder.placementAttemptsPerFrame = DungeonBuilder::kMaxPlacementAttempts;
    long frames = 0;
    for (auto _ : state) {
        for (int floor = 1; floor <= 100; ++floor) {
            Seed(floor);
            builder.SetBiome(static_cast<Biome>(floor % (kBiomeCount - 1)));
            bool done = false;
            const auto& level = floors[static_cast<std::size_t>(std::min<int>(floor, static_cast<int>(floors.size())) - 1)];
            // The callback holds a reference to done, which stays alive because the loop below
            // does not leave this scope until it is set. The callback's bool is ignored, so a
            // floor counts as finished whatever the result.
            Engine::Routines::Start(builder.GenerateDungeon(level.get(), [&](bool) { done = true; }));
            while (!done) {
                world.Step(1.f / 60.f);
                ++frames;
            }
        }
    }
    const double floorsDone = static_cast<double>(state.iterations()) * 100.0;
    // Shows how many world steps a build is spread over; a build that finished inside Start would
    // add none.
    state.counters["frames/floor"] = static_cast<double>(frames) / floorsDone;
    state.counters["us/floor"] = benchmark::Counter(floorsDone / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DungeonBuilder::InitializeOnLoad();
}
// Two fixed iterations build 200 floors in the same world.
BENCHMARK(BM_BuildFloorsWithSceneObjects)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace Duskreach::Dungeon
