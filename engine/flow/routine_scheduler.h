#pragma once
// The scheduler of routines, a World service. Each segment runs its routines once per tick:
// Frame and Unscaled after the component ticks each frame, Physics in every fixed step, Slow
// every 1/7 s of scaled time. Within a tick, due routines resume in the order they started.
//
// A routine with an owner ends when the owner is destroyed, and with killOnDisable also when it
// is disabled or deactivated; either happens at once, even mid-frame. A waiter on a routine that
// completes resumes right after it when both share the segment (otherwise on its next tick);
// a waiter on a routine that is killed resumes on the next tick of its segment with false.
#include "engine/flow/routine.h"
#include "engine/core/service.h"

#include <cstddef>
#include <memory>

namespace Duskreach::Engine {

class Component;
class Object;
class World;

class RoutineScheduler : public Service {
public:
    // After the tweens, so that a routine waiting on a tween resumes in the frame it ends.
    static constexpr int kOrder = 100;
    static constexpr float kSlowInterval = 1.f / 7.f;

    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    int order() const override { return kOrder; }
    LifetimeId lifetimeId() const { return lifetime_.id(); }

    // Runs the routine at once up to its first wait. An empty routine, a destroyed owner, or an
    // inactive owner with killOnDisable, starts nothing and gives an empty handle.
    RoutineHandle Start(Routine routine, RoutineOptions options = {});
    RoutineHandle Start(Component& owner, Routine routine, RoutineOptions options = {});
    RoutineHandle Start(Object& owner, Routine routine, RoutineOptions options = {});
    void KillOwnedBy(const Component& owner);
    void KillOwnedBy(const Object& owner);
    void KillAll();

    // Live routines, children included.
    std::size_t liveCount() const;
    // The routine being run right now, or an empty handle.
    RoutineHandle current() const;
    // The time step of the segment being run: scaled, fixed, time since the last slow tick, or
    // unscaled. Outside a routine, the frame's scaled step.
    float deltaTime() const;

    void FixedStep() override;
    void Update() override;
    void OnOwnerStopped(LifetimeId owner, bool destroyed) override;
    // The next slow tick comes a full interval from now.
    void OnBeatsRestarted() override;

private:
    friend class RoutineHandle;
    friend class RoutineWaker;
    friend class RoutinePromise;
    friend struct ChildRoutineAwaiter;
    friend struct RoutineHandle::EndAwaiter;
    friend struct FramesAwaiter;
    friend struct SecondsAwaiter;
    friend struct ConditionAwaiterBase;
    friend class ExternalAwaiter;
    struct Impl;

    // For the awaiters and handles.
    static RoutineScheduler* Of(RoutineFrame frame) { return frame.promise().scheduler_; }
    static bool ResumeValue(const RoutinePromise& promise) { return promise.resumeValue_; }
    static void MarkFailed(RoutinePromise& promise) { promise.failed_ = true; }
    void SuspendFrames(RoutineFrame frame, int count);
    void SuspendSeconds(RoutineFrame frame, float seconds, bool unscaled);
    void SuspendUntil(RoutineFrame frame, RoutineTest test, void* context);
    // False when the child ended during its first step and the parent goes on at once.
    bool SuspendForChild(RoutineFrame parent, RoutineFrame child);
    bool SuspendForRoutine(RoutineFrame waiter, const RoutineHandle& target);
    bool IsAlive(const RoutineHandle& handle) const;
    bool IsPaused(const RoutineHandle& handle) const;
    void Kill(const RoutineHandle& handle);
    void Pause(const RoutineHandle& handle);
    void Resume(const RoutineHandle& handle);
    RoutineWaker SuspendForWake(RoutineFrame frame);
    void Wake(const RoutineWaker& waker, bool value);

    Lifetime lifetime_;
    std::unique_ptr<Impl> impl_;
};

// The current world's scheduler, for game code.
class Routines {
public:
    static RoutineScheduler& Scheduler();
    static RoutineHandle Start(Routine routine, RoutineOptions options = {});
    static RoutineHandle Start(Component& owner, Routine routine, RoutineOptions options = {});
    static RoutineHandle Start(Object& owner, Routine routine, RoutineOptions options = {});
    static RoutineHandle Current();
    static float DeltaTime();
};

}  // namespace Duskreach::Engine
