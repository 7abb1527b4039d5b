// Side by side with the routine scheduler: a minimal C++20 coroutine scheduler, a list of
// coroutine handles with their wake times in start order, walked once a tick.
#include <benchmark/benchmark.h>

#include "support/side_by_side.h"

#include <coroutine>
#include <exception>
#include <vector>

namespace {

constexpr int kRoutines = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Only a bare handle: dropping a Task does not free its coroutine. Start passes the handle to the
// scheduler, whose destructor destroys it.
struct Task {
    struct promise_type {
        Task get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body must not run before Start has made its entry, because the first wait writes its
        // wake time there.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> frame;
};

class MinimalScheduler {
public:
    ~MinimalScheduler() {
        for (Entry& e : entries_) e.frame.destroy();
    }
    // Runs the routine at once, up to its first wait. current_ has to be set before the resume, as
    // the wait finds its entry through it.
    void Start(Task task) {
        entries_.push_back({now_, task.frame});
        current_ = entries_.size() - 1;
        task.frame.resume();
    }
    void Tick(double dt) {
        now_ += dt;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // The tolerance absorbs rounding in the summed time: 30 ticks of 1/60 may fall just
            // short of 0.5 and would otherwise wake a tick late. No entry is checked for having
            // finished, so routines have to be endless, like the two below.
            if (entries_[i].wake > now_ + 1e-5) continue;
            current_ = i;
            entries_[i].frame.resume();
        }
    }

    struct Sleep {
        MinimalScheduler* scheduler;
        double seconds;
        // Even a wait of 0 suspends. The walk has already reached that entry, so it resumes on the
        // next tick and not again in this one.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {
            // Counted from the tick that woke the routine, not from the time it asked for: a
            // period of 0.51 s takes 31 ticks each time.
            scheduler->entries_[scheduler->current_].wake = scheduler->now_ + seconds;
        }
        void await_resume() const noexcept {}
    };
    Sleep Wait(double seconds) { return {this, seconds}; }

private:
    struct Entry {
        double wake;
        std::coroutine_handle<> frame;
    };
    std::vector<Entry> entries_;
    std::size_t current_ = 0;
    double now_ = 0.0;
};

Task Periodic(MinimalScheduler& s, double period, int& wakes) {
    for (;;) {
        co_await s.Wait(period);
        ++wakes;
    }
}

Task EveryFrame(MinimalScheduler& s, int& wakes) {
    for (;;) {
        co_await s.Wait(0.0);
        ++wakes;
    }
}

void BM_MinimalSchedulerTimedRoutines(benchmark::State& state) {
    MinimalScheduler scheduler;
    int wakes = 0;
    for (int i = 0; i < kRoutines; ++i) scheduler.Start(Periodic(scheduler, 0.5 + (i % 1000) / 1000.0, wakes));
    // Two seconds, longer than the longest period of 1.499 s, so every routine has woken at least
    // once before counting starts.
    for (int i = 0; i < 120; ++i) scheduler.Tick(kFrame);
    wakes = 0;
    for (auto _ : state) scheduler.Tick(kFrame);
    state.counters["wakes/frame"] = benchmark::Counter(wakes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MinimalSchedulerTimedRoutines)->Unit(benchmark::kMicrosecond);

void BM_MinimalSchedulerEveryFrame(benchmark::State& state) {
    MinimalScheduler scheduler;
    int wakes = 0;
    for (int i = 0; i < kRoutines; ++i) scheduler.Start(EveryFrame(scheduler, wakes));
    scheduler.Tick(kFrame);
    for (auto _ : state) scheduler.Tick(kFrame);
    benchmark::DoNotOptimize(wakes);
}
BENCHMARK(BM_MinimalSchedulerEveryFrame)->Unit(benchmark::kMicrosecond);

DUSKREACH_SIDE_BY_SIDE("10k timed routines, one tick", "BM_TickTenThousandTimedRoutines",
                       "BM_MinimalSchedulerTimedRoutines", 1.5);
DUSKREACH_SIDE_BY_SIDE("10k routines waking every frame", "BM_TickTenThousandRoutinesWakingEveryFrame",
                       "BM_MinimalSchedulerEveryFrame", 2.0);

}  // namespace
