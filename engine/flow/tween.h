#pragma once
// Tweens: a value driven from a start to an end over time through a setter, or a sequence of
// tweens and callbacks on one timeline. Create them through Tweens (engine/tweens.h); a Tween is
// a handle to one, and an ended or empty handle does nothing.
//
// A tween created in a frame first moves in the next frame, by that frame's time step, so a
// 0.1 s tween at 0.02 s frames reaches its end on the fifth frame. Nothing is set before its
// delay is over; a start value read through a getter is read then. Routines can co_await a
// tween: true when it completed, false when it was killed.
#include "engine/flow/ease.h"
#include "engine/core/handle.h"
#include "engine/core/inline_function.h"
#include "engine/flow/routine.h"

#include <cstdint>

namespace Duskreach::Engine {

class Object;
class TweenManager;

enum class LoopType : std::uint8_t {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop starts where the last one ended (sequences restart instead)
};

struct TweenSettings {
    Ease ease = Ease::Default;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    float delay = 0.f;
    // Runs on unscaled time, so it keeps going at time scale 0 (pause menus, time-scale fades).
    bool unscaled = false;
    // Killed, without completing, when this object is destroyed.
    Handle<Object> owner = nullptr;
};

struct SequenceSettings {
    Ease ease = Ease::Linear;  // over the whole timeline
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0.f;
    bool unscaled = false;
    Handle<Object> owner = nullptr;
};

using TweenCallback = InlineFunction<void()>;

class Tween {
public:
    Tween() = default;

    // Waiting for its delay, playing or paused.
    bool active() const;
    bool paused() const;
    void Pause() const;
    void Play() const;
    // Without complete it stops where it is. With complete it goes to its end (an endless one
    // to the end of its current loop), runs the sequence callbacks on the way, then OnComplete.
    // A tween inside a sequence goes with its sequence.
    void Kill(bool complete = false) const;
    // Replaces what runs when it completes (not when it is killed without completing).
    const Tween& OnComplete(TweenCallback callback) const;
    void Reset() { *this = Tween(); }

    struct Awaiter;
    Awaiter operator co_await() const noexcept;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.manager_.id() == b.manager_.id() && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

protected:
    friend class TweenManager;
    TweenManager* manager() const { return manager_.get(); }

    Handle<TweenManager> manager_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

struct Tween::Awaiter : ExternalAwaiter {
    Tween tween;
    bool await_ready() const noexcept { return !tween.active(); }
    void await_suspend(RoutineFrame frame);
    bool await_resume() const noexcept { return Result(); }
};

inline Tween::Awaiter Tween::operator co_await() const noexcept { return {{}, *this}; }

// A timeline of tweens and callbacks. Build it in the frame it is made, before it first plays;
// a tween joins one sequence only, and a sequence inside a sequence is built before it joins.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the piece added last (tween, callback or interval).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float at, TweenCallback callback);
    // The length of one loop, without the delay.
    float duration() const;

private:
    friend class TweenManager;
};

}  // namespace Duskreach::Engine
