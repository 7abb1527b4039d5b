/*
 * Connects awaiters and handles to the RoutineScheduler, which keeps the waits. A suspending
 * awaiter finds its scheduler through the frame; those that yield a bool also keep the promise, so
 * that on resuming they can ask for the outcome. Handles and wakers use the scheduler they hold
 * and do nothing when it is null.
 */
#include "engine/flow/routine.h"

#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"

#include <exception>

namespace Duskreach::Engine {

void RoutinePromise::unhandled_exception() noexcept {
    // Rethrowing recovers the exception's type; this works only while it is being handled, as it
    // is when the coroutine calls here.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception.");
    }
    RoutineScheduler::MarkFailed(*this);
}

bool ChildRoutineAwaiter::await_suspend(RoutineFrame frame) {
    parent = &frame.promise();
    // Emptying child first leaves the destructor only a frame that was never handed over.
    RoutineFrame started = std::exchange(child, {});
    return RoutineScheduler::Of(frame)->SuspendForChild(frame, started);
}

bool ChildRoutineAwaiter::await_resume() const noexcept { return parent ? RoutineScheduler::ResumeValue(*parent) : true; }

ChildRoutineAwaiter::~ChildRoutineAwaiter() {
    if (child) child.destroy();
}

bool RoutineHandle::EndAwaiter::await_suspend(RoutineFrame frame) {
    waiter = &frame.promise();
    // A false return resumes the waiter at once instead of suspending it.
    return RoutineScheduler::Of(frame)->SuspendForRoutine(frame, target);
}

bool RoutineHandle::EndAwaiter::await_resume() const noexcept {
    // No waiter means the target had already ended, so nothing was waited for and the result is
    // true.
    return waiter ? RoutineScheduler::ResumeValue(*waiter) : true;
}


void SecondsAwaiter::await_suspend(RoutineFrame frame) const {
    RoutineScheduler::Of(frame)->SuspendSeconds(frame, seconds, unscaled);
}

void ConditionAwaiterBase::Suspend(RoutineFrame frame, RoutineTest test, void* context) const {
    RoutineScheduler::Of(frame)->SuspendUntil(frame, test, context);
}

RoutineWaker ExternalAwaiter::Suspend(RoutineFrame frame) {
    promise_ = &frame.promise();
    return RoutineScheduler::Of(frame)->SuspendForWake(frame);
}

bool ExternalAwaiter::Result() const noexcept { return promise_ ? RoutineScheduler::ResumeValue(*promise_) : true; }

bool RoutineHandle::alive() const {
    RoutineScheduler* s = scheduler();
    return s && s->IsAlive(*this);
}

bool RoutineHandle::paused() const {
    RoutineScheduler* s = scheduler();
    return s && s->IsPaused(*this);
}

void RoutineHandle::Kill() const {
    if (RoutineScheduler* s = scheduler()) s->Kill(*this);
}

void RoutineHandle::Pause() const {
    if (RoutineScheduler* s = scheduler()) s->Pause(*this);
}

void RoutineHandle::Resume() const {
    if (RoutineScheduler* s = scheduler()) s->Resume(*this);
}

void RoutineWaker::Wake(bool value) const {
    // The whole waker goes along because its serial_ tells this wait from a later one.
    if (RoutineScheduler* s = routine_.scheduler()) s->Wake(*this, value);
}

}  // namespace Duskreach::Engine
