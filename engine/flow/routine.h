#pragma once
// Routines: timed behaviour written as C++20 coroutines and run by the RoutineScheduler.
//
//     Routine Blink(Handle<Object> target) {
//         for (int i = 0; i < 3; ++i) {
//             co_await WaitSeconds(0.1f);
//             if (!target) co_return;
//             ...
//         }
//     }
//     RoutineHandle blink = Routines::Start(*this, Blink(object()), {.killOnDisable = true});
//
// A Routine does nothing until it is started; starting runs it at once up to its first wait.
// Awaiting a Routine from inside a routine runs it as a child to its end; awaiting a
// RoutineHandle waits for that routine to end. Both yield true when it completed and false when
// it was killed. Every wait resumes in a later tick of the routine's segment than the one it
// began in; a wait until a condition tests it once per tick, first on the next tick.
//
// Pass what a routine needs as parameters: a lambda's captures die with the lambda, long before
// the routine that was made from it ends.
//
// g++ 12 miscompiles a co_await inside an if condition: await into a local first, then test it.

#include "engine/core/handle.h"
#include "engine/flow/detail/routine_lane.h"
#include "engine/flow/routine_frame_pool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Duskreach::Engine {

class RoutineScheduler;
class Routine;

enum class RoutineSegment : std::uint8_t {
    Frame,     // once a frame after the component ticks; seconds are scaled time
    Physics,   // once per fixed step; seconds are fixed-step time
    Slow,      // about seven times a second of scaled time
    Unscaled,  // once a frame after Frame; seconds are unscaled time, so it runs on at time scale 0
};

struct RoutineOptions {
    RoutineSegment segment = RoutineSegment::Frame;
    // Also end when the owner is disabled or deactivated, not only when it is destroyed.
    bool killOnDisable = false;
};

class RoutinePromise {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept { theRoutineLane.attention = true; }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Logs the error; the routine then ends as if killed.
    void unhandled_exception() noexcept;
    // Frames come from recycled per-size lists, not the heap.
    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }

private:
    friend class RoutineScheduler;
    RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    bool resumeValue_ = true;
    bool failed_ = false;
};

using RoutineFrame = std::coroutine_handle<RoutinePromise>;

// Awaiting a Routine starts it as a child of the awaiting routine and waits for its end.
struct ChildRoutineAwaiter {
    RoutineFrame child;
    RoutinePromise* parent = nullptr;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(RoutineFrame frame);
    bool await_resume() const noexcept;
    ~ChildRoutineAwaiter();
};

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (frame_) frame_.destroy();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (frame_) frame_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(frame_); }
    ChildRoutineAwaiter operator co_await() && noexcept { return {std::exchange(frame_, {})}; }

private:
    friend class RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(RoutineFrame frame) : frame_(frame) {}
    RoutineFrame Release() { return std::exchange(frame_, {}); }

    RoutineFrame frame_;
};

inline Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineFrame::from_promise(*this)); }

// A started routine. Copies refer to the same routine; an empty or ended handle does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // Started and not yet ended; a paused routine is alive.
    bool alive() const;
    bool paused() const;
    // Alive and not paused.
    bool running() const { return alive() && !paused(); }
    void Kill() const;
    // A paused routine keeps what is left of its wait and continues from there on Resume.
    void Pause() const;
    void Resume() const;
    void Reset() { *this = RoutineHandle(); }

    struct EndAwaiter;
    EndAwaiter operator co_await() const noexcept;
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.scheduler_.id() == b.scheduler_.id() && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    friend class RoutineScheduler;
    friend class RoutineWaker;
    RoutineScheduler* scheduler() const { return scheduler_.get(); }

    Handle<RoutineScheduler> scheduler_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Waits for a started routine to end; yields false when it was killed while we waited.
struct RoutineHandle::EndAwaiter {
    RoutineHandle target;
    RoutinePromise* waiter = nullptr;
    bool await_ready() const noexcept { return !target.alive(); }
    bool await_suspend(RoutineFrame frame);
    bool await_resume() const noexcept;
};

inline RoutineHandle::EndAwaiter RoutineHandle::operator co_await() const noexcept { return {*this}; }

// Wakes a routine suspended on an outside event (a tween's end). Stale wakers do nothing.
class RoutineWaker {
public:
    void Wake(bool value) const;
    // The routine is still alive (it may have been killed while it waited).
    bool alive() const { return routine_.alive(); }

private:
    friend class RoutineScheduler;
    RoutineHandle routine_;
    std::uint32_t serial_ = 0;
};

// The base of awaitables that end on an outside event (a tween's end): Suspend gives the waker
// to keep; after Wake(value) the routine resumes on its segment's next tick and Result() is the
// value (true when the awaitable never suspended).
class ExternalAwaiter {
protected:
    RoutineWaker Suspend(RoutineFrame frame);
    bool Result() const noexcept;

private:
    RoutinePromise* promise_ = nullptr;
};

struct FramesAwaiter {
    int count;
    bool await_ready() const noexcept { return count <= 0; }
    void await_suspend(RoutineFrame frame) const {
        if (count != 1 || !TakeLane(frame)) Suspend(frame, count);
    }
    void await_resume() const noexcept {}
    static void Suspend(RoutineFrame frame, int count);
    // A routine waiting every frame comes through here: when its pass's lane is open to it, it
    // goes into the next pass inline.
    static bool TakeLane(RoutineFrame frame) {
        RoutineLane& lane = theRoutineLane;
        if (lane.frame != frame.address()) [[unlikely]]
            return false;
        RoutineRecord& r = *lane.due->record;
        r.wait = RoutineWaitKind::Frames;
        r.target = lane.nextTick;
        *lane.next++ = *lane.due;
        return true;
    }
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineFrame frame) const {
        if (!FramesAwaiter::TakeLane(frame)) FramesAwaiter::Suspend(frame, 1);
    }
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    float seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineFrame frame) const;
    void await_resume() const noexcept {}
};

using RoutineTest = bool (*)(void*);

struct ConditionAwaiterBase {
    void Suspend(RoutineFrame frame, RoutineTest test, void* context) const;
};

template <class F>
struct ConditionAwaiter : ConditionAwaiterBase {
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineFrame frame) { Suspend(frame, &Test, this); }
    void await_resume() const noexcept {}
    static bool Test(void* self) { return static_cast<bool>(static_cast<ConditionAwaiter*>(self)->condition()); }
};

// One tick of the routine's segment (a frame, a fixed step, a slow tick).
inline NextFrameAwaiter NextFrame() { return {}; }
// N ticks; zero or less does not wait.
inline FramesAwaiter WaitFrames(int count) { return {count}; }
// Seconds of the segment's time (scaled, except on the Unscaled segment).
inline SecondsAwaiter WaitSeconds(float seconds) { return {seconds, false}; }
// Seconds of unscaled time on any segment.
inline SecondsAwaiter WaitUnscaledSeconds(float seconds) { return {seconds, true}; }
// Until condition() is true, tested once per tick from the next tick on.
template <class F>
ConditionAwaiter<std::decay_t<F>> WaitUntil(F&& condition) {
    return {{}, std::forward<F>(condition)};
}

}  // namespace Duskreach::Engine
