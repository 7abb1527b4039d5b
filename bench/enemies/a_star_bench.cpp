// The enemies' grid search on a 64 x 64 room with walls: random reachable start and goal pairs,
// and goals sealed in a walled pocket that exhaust the search. Each search is timed on its own
// for the p50 and p99 figures; the plain search of the tests runs the same queries beside it.
#include "enemies/path_finding/a_star.h"

#include "engine/core/random.h"
#include "tests/enemies/path_finding/reference_a_star.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "support/allocation_count.h"
#include "support/side_by_side.h"

namespace Duskreach::Enemies::PathFinding {
namespace {

constexpr int kSize = 64;
constexpr int kQueries = 1000;

struct Scene {
    RoomPathGrid grid;
    std::vector<std::pair<Cell, Cell>> queries;
};

// Border walls, wall runs with gaps, a preferred-path cross, and a sealed 4 x 4 pocket.
const Scene& TheScene() {
    // Built once, on the first call, and shared by both benchmarks. The seed is fixed and every
    // draw comes from this one generator, so adding or moving a draw changes all that follow it.
    static const Scene scene = [] {
        Scene s;
        Engine::RandomGenerator random(64);
        s.grid.Resize({0, 0}, {kSize - 1, kSize - 1});
        for (int i = 0; i < kSize; ++i) {
            s.grid.SetPenalty(i, 0, 0);
            s.grid.SetPenalty(i, kSize - 1, 0);
            s.grid.SetPenalty(0, i, 0);
            s.grid.SetPenalty(kSize - 1, i, 0);
        }
        // Laid before the wall runs so that they can cut through the cross. It stops one cell
        // short of the border, which would otherwise be opened at the four ends.
        for (int i = 1; i < kSize - 1; ++i) {
            s.grid.SetPenalty(i, kSize / 2, 1);
            s.grid.SetPenalty(kSize / 2, i, 1);
        }
        for (int run = 0; run < 40; ++run) {
            const bool horizontal = random.Range(0, 2) == 0;
            const int x = random.Range(2, kSize - 2), y = random.Range(2, kSize - 2), length = random.Range(4, 16);
            for (int k = 0; k < length; ++k) {
                const int cx = horizontal ? x + k : x, cy = horizontal ? y : y + k;
                // Offsets 3 and 10 stay open, so a run of 12 is broken into pieces of 3, 6 and 1.
                if (k % 7 == 3) continue;  // a gap to walk through
                s.grid.SetPenalty(cx, cy, 0);
            }
        }
        // Comes after the wall runs because it overwrites them: the ring is closed without a gap
        // and the inside, 51 to 54 by 6 to 9, is cleared. The sealed goal is thus an open cell,
        // which only its surroundings make unreachable.
        for (int x = 50; x <= 55; ++x)
            for (int y = 5; y <= 10; ++y) s.grid.SetPenalty(x, y, (x == 50 || x == 55 || y == 5 || y == 10) ? 0 : 40);
        // The component reachable from the room's centre.
        std::vector<int> reach(kSize * kSize, 0);
        std::deque<std::pair<int, int>> todo{{kSize / 2, kSize / 2 + 1}};
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop_front();
            // Neighbours are queued unchecked, so the bounds must be tested before reach is
            // indexed. A penalty of 0 means blocked. A cell queued twice, or by itself through the
            // zero step, is dropped once it is marked.
            if (x < 0 || y < 0 || x >= kSize || y >= kSize || reach[x * kSize + y] || !s.grid.PenaltyAt(x, y)) continue;
            reach[x * kSize + y] = 1;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) todo.emplace_back(x + dx, y + dy);
        }
        auto reachable = [&] {
            // Draws until it lands on a marked cell, so it depends on the fill having marked at
            // least one.
            for (;;) {
                const int x = random.Range(0, kSize), y = random.Range(0, kSize);
                if (reach[x * kSize + y]) return Cell{x, y, 0};
            }
        };
        for (int q = 0; q < kQueries; ++q) {
            const Cell a = reachable();
            // One query in ten aims into the sealed pocket.
            const Cell b = q % 10 == 9 ? Cell{52, 7, 0} : reachable();
            s.queries.emplace_back(a, b);
        }
        return s;
    }();
    return scene;
}

template <class Search>
void RunSearches(benchmark::State& state, Search search) {
    const Scene& scene = TheScene();
    std::vector<double> times;
    // Room for 64 passes over the queries, 64,000 samples. Once it is full, later searches still
    // count for the allocations and the found share but add no time, so the vector does not grow
    // during the run.
    times.reserve(static_cast<std::size_t>(kQueries) * 64);
    long allocations = 0, searches = 0, found = 0;
    for (auto _ : state) {
        for (const auto& [a, b] : scene.queries) {
            const long before = Bench::AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            found += search(scene.grid, a, b) ? 1 : 0;
            const auto t1 = std::chrono::steady_clock::now();
            allocations += Bench::AllocationCount() - before;
            ++searches;
            if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    std::sort(times.begin(), times.end());
    // Needs the sorted times. The position is cut down to a whole index: with 1000 samples p99 is
    // 0.99 * 999 = 989.01, so element 989.
    auto at = [&](double q) { return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(std::max(searches, 1L));
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(std::max(searches, 1L));
    state.SetItemsProcessed(searches);
}

void BM_AStarRoomSearches(benchmark::State& state) {
    // The search object and the path live across all queries, so storage they keep from one search
    // serves the next.
    AStar search;
    std::vector<Engine::Vec3> path;
    path.reserve(kSize * kSize);
    RunSearches(state, [&](const RoomPathGrid& g, Cell a, Cell b) { return search.BuildPath(g, a, b, path); });
}
BENCHMARK(BM_AStarRoomSearches)->Unit(benchmark::kMillisecond);

void BM_ReferenceAStarRoomSearches(benchmark::State& state) {
    RunSearches(state, [](const RoomPathGrid& g, Cell a, Cell b) {
        return Testing::ReferenceAStar::BuildPath(g, a, b).has_value();
    });
}
BENCHMARK(BM_ReferenceAStarRoomSearches)->Unit(benchmark::kMillisecond);

DUSKREACH_SIDE_BY_SIDE("A* on a 64x64 room, 1000 searches", "BM_AStarRoomSearches", "BM_ReferenceAStarRoomSearches",
                       1.0 / 3.0);

}  // namespace
}  // namespace Duskreach::Enemies::PathFinding
