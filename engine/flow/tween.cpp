/*
 * Forwards handle calls to the tween manager, which holds the state behind them. Each call looks
 * the manager up again through the handle, so a tween or sequence may outlive it: queries then
 * give false or 0, and changes do nothing. The building calls return the same sequence either way,
 * so a chain never breaks midway.
 */
#include "engine/flow/tween.h"

#include "engine/flow/tween_manager.h"

namespace Duskreach::Engine {

bool Tween::active() const {
    TweenManager* m = manager();
    return m && m->IsActive(*this);
}

bool Tween::paused() const {
    TweenManager* m = manager();
    return m && m->IsPaused(*this);
}

void Tween::Pause() const {
    if (TweenManager* m = manager()) m->SetPaused(*this, true);
}

void Tween::Play() const {
    if (TweenManager* m = manager()) m->SetPaused(*this, false);
}

void Tween::Kill(bool complete) const {
    if (TweenManager* m = manager()) m->Kill(*this, complete);
}

const Tween& Tween::OnComplete(TweenCallback callback) const {
    // Without a manager the callback is destroyed unrun when this returns.
    if (TweenManager* m = manager()) m->SetOnComplete(*this, std::move(callback));
    return *this;
}

void Tween::Awaiter::await_suspend(RoutineFrame frame) {
    // The waker is needed on both paths: with no manager left to end the wait, it is woken at once
    // with false, or the routine would stay suspended.
    RoutineWaker waker = Suspend(frame);
    if (TweenManager* m = tween.manager())
        m->AddWaiter(tween, waker);
    else
        waker.Wake(false);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = manager()) m->Add(*this, tween, 0.f, true, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = manager()) m->Add(*this, tween, 0.f, false, true);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    // Both flags are false here, so Insert(0.5f, t) passes 0.5 as the time, where Append and Join
    // pass 0 and one true flag.
    if (TweenManager* m = manager()) m->Add(*this, tween, at, false, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = manager()) m->AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (TweenManager* m = manager()) m->AddCallback(*this, std::move(callback), 0.f, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback callback) {
    if (TweenManager* m = manager()) m->AddCallback(*this, std::move(callback), at, false);
    return *this;
}

float Sequence::duration() const {
    TweenManager* m = manager();
    return m ? m->DurationOf(*this) : 0.f;
}

}  // namespace Duskreach::Engine
