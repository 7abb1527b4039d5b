// Side by side with the tween manager: the same 2,500 endless yoyo tweens with the same five
// eases, as a flat array updated in one loop that writes each value through its pointer.
#include "engine/flow/ease.h"

#include <benchmark/benchmark.h>

#include "support/side_by_side.h"

#include <cmath>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr int kTweens = 2500;
constexpr float kFrame = 1.f / 60.f;

const Ease kEases[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutQuart};

inline float Eased(Ease ease, float t) {
    float u = 1.f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutQuart: return 1.f - u * u * u * u;
    }
    return t;
}

struct FlatTween {
    float from, to, duration, elapsed;
    Ease ease;
    float* target;
};

void BM_FlatTweenArrayTwoThousandFiveHundred(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<FlatTween> tweens;
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back({0.f, 1.f, 0.5f + static_cast<float>(i % 100) / 100.f, 0.f, kEases[i % 5], &values[i]});
    for (auto _ : state) {
        for (FlatTween& t : tweens) {
            t.elapsed += kFrame;
            float loops = t.elapsed / t.duration;
            float whole = std::floor(loops);
            float p = loops - whole;
            if (static_cast<int>(whole) & 1) p = 1.f - p;  // yoyo: every other loop runs back
            *t.target = t.from + (t.to - t.from) * Eased(t.ease, p);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FlatTweenArrayTwoThousandFiveHundred)->Unit(benchmark::kMicrosecond);

DUSKREACH_SIDE_BY_SIDE("2,500 tweens, one update", "BM_UpdateTwoThousandFiveHundredTweens",
                       "BM_FlatTweenArrayTwoThousandFiveHundred", 1.5);

}  // namespace
}  // namespace Duskreach::Engine
