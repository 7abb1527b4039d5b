/*
 * Times single world frames under three tween loads: endless single tweens, looping sequences, and
 * short tweens that are replaced as they end. Each benchmark fetches the TweenManager from its
 * world before it makes a tween, since the Tweens calls name neither, and steps the world before
 * the timed loop. The setters write through raw pointers into a vector sized up front, which must
 * not be resized while the tweens run.
 */
#include "engine/flow/tween_manager.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr int kTweens = 2500;
constexpr float kFrame = 1.f / 60.f;

// The flat-array benchmark uses the same eases in the same order, so a change here belongs there
// too.
const Ease kEases[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutQuart};

// One frame of 2,500 live value tweens (endless yoyo, five eases, writing through setters).
void BM_UpdateTwoThousandFiveHundredTweens(benchmark::State& state) {
    World world;
    world.GetService<TweenManager>();
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        // Durations run from 0.5 to 1.49 s, so the tweens do not all turn round on the same frame.
        Tweens::FromTo(0.f, 1.f, 0.5f + static_cast<float>(i % 100) / 100.f, [v](float x) { *v = x; },
                       {.ease = kEases[i % 5], .loops = -1, .loopType = LoopType::Yoyo});
    }
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateTwoThousandFiveHundredTweens)->Unit(benchmark::kMicrosecond);

// The same pool full of floating-text-like sequences: 416 sequences of four tweens and a callback.
void BM_UpdateSequencesOfTwoThousandFiveHundredPieces(benchmark::State& state) {
    World world;
    world.GetService<TweenManager>();
    // Four tweens, the callback and the sequence itself make six pieces: 416 * 6 = 2496.
    constexpr int kSequences = kTweens / 6;
    std::vector<float> values(kSequences * 4);
    int callbacks = 0;
    for (int i = 0; i < kSequences; ++i) {
        float* v = &values[i * 4];
        Sequence s = Tweens::CreateSequence({.loops = -1});
        s.Append(Tweens::FromTo(1.f, 1.2f, 0.2f, [v](float x) { v[0] = x; }))
            .Append(Tweens::FromTo(1.2f, 1.f, 0.2f, [v](float x) { v[1] = x; }, {.ease = Ease::InQuad}))
            .Join(Tweens::FromTo(0.f, 1.f, 0.5f, [v](float x) { v[2] = x; }, {.ease = Ease::Linear}))
            .Insert(0.6f, Tweens::FromTo(1.f, 0.f, 0.3f, [v](float x) { v[3] = x; }))
            .AppendCallback([&callbacks] { ++callbacks; });
    }
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_UpdateSequencesOfTwoThousandFiveHundredPieces)->Unit(benchmark::kMicrosecond);

// Steady churn near capacity: about 80 short tweens end and 80 start every frame.
void BM_TweenChurnAtCapacity(benchmark::State& state) {
    World world;
    world.GetService<TweenManager>();
    std::vector<float> values(kTweens);
    int next = 0;
    auto spawn = [&] {
        // A slot comes round again after 2500 / 80, about 31 frames, while a tween lasts 30, so
        // two live tweens do not share one.
        float* v = &values[next++ % kTweens];
        Tweens::FromTo(0.f, 1.f, 0.5f, [v](float x) { *v = x; });
    };
    for (int i = 0; i < 2400; ++i) {
        // One step before each batch of 80 staggers their ages over 30 frames, so they later end
        // batch by batch.
        if (i % 80 == 0) world.Step(kFrame);
        spawn();
    }
    for (auto _ : state) {
        for (int i = 0; i < 80; ++i) spawn();
        world.Step(kFrame);
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenChurnAtCapacity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::Engine
