#pragma once
// A figure measured twice: once through the engine, once as the same work written plainly (the
// side by side). After the run the benchmark program prints engine / side by side for every
// pair whose two benchmarks ran, against the aim, from the medians when there are repetitions.
//
//     DUSKREACH_SIDE_BY_SIDE("10k timed routines, one tick", "BM_TickTenThousandTimedRoutines",
//                            "BM_MinimalSchedulerTimedRoutines", 1.5);
namespace Duskreach::Bench {

struct SideBySide {
    const char* figure;
    const char* engine;  // benchmark names as printed
    const char* alone;
    double aim;          // the ratio to stay under
};

int AddSideBySide(SideBySide pair);

}  // namespace Duskreach::Bench

#define DUSKREACH_SIDE_BY_SIDE_JOIN2(a, b) a##b
#define DUSKREACH_SIDE_BY_SIDE_JOIN(a, b) DUSKREACH_SIDE_BY_SIDE_JOIN2(a, b)
#define DUSKREACH_SIDE_BY_SIDE(figure, engine, alone, aim)                                       \
    [[maybe_unused]] static const int DUSKREACH_SIDE_BY_SIDE_JOIN(sideBySide, __LINE__) = \
        ::Duskreach::Bench::AddSideBySide({figure, engine, alone, aim})
