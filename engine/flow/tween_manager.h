#pragma once
// The tween pool and its per-frame update, a World service. Records are preallocated for
// kCapacity live tweens (sequence callbacks count too) so that making, running and ending them
// does not allocate; past that the pool grows, with a warning.
#include "engine/core/service.h"
#include "engine/flow/tween.h"
#include "engine/flow/tween_float_setter.h"

#include <cstddef>
#include <memory>

namespace Duskreach::Engine {

class Object;
class World;

// Up to four floats: a float, a 2D or 3D vector, or a colour.
struct TweenValue {
    float v[4] = {0.f, 0.f, 0.f, 0.f};
};

class TweenManager : public Service {
public:
    // Before the routines, so that a routine waiting on a tween resumes in the frame it ends.
    static constexpr int kOrder = 50;
    static constexpr std::size_t kCapacity = 2560;

    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    int order() const override { return kOrder; }
    LifetimeId lifetimeId() const { return lifetime_.id(); }

    // The value tween every other one is built on. With a getter the start value is read when
    // the tween starts; without one it is `from`. A setter that reads only the first `lanes`
    // floats may be handed zeros in the others.
    Tween CreateValue(TweenValue from, TweenValue to, InlineFunction<TweenValue()> getter,
                      InlineFunction<void(const TweenValue&)> setter, float duration, const TweenSettings& settings,
                      int lanes = 4);
    // A one-float value tween whose setter is small and plain: the usual float tween.
    Tween CreateFloat(float from, float to, InlineFunction<TweenValue()> getter, TweenFloatSetter setter, float duration,
                      const TweenSettings& settings);
    Sequence CreateSequence(const SequenceSettings& settings);

    void KillAll(bool complete = false);
    void KillOwnedBy(const Object& owner);
    std::size_t liveCount() const;
    std::size_t capacity() const;

    void Update() override;
    void OnOwnerStopped(LifetimeId owner, bool destroyed) override;

private:
    friend class Tween;
    friend class Sequence;
    friend struct Tween::Awaiter;
    struct Impl;

    bool IsActive(const Tween& tween) const;
    bool IsPaused(const Tween& tween) const;
    void SetPaused(const Tween& tween, bool paused);
    void Kill(const Tween& tween, bool complete);
    void SetOnComplete(const Tween& tween, TweenCallback callback);
    void AddWaiter(const Tween& tween, RoutineWaker waker);
    void Add(Sequence& sequence, const Tween& tween, float at, bool append, bool join);
    void AddInterval(Sequence& sequence, float seconds);
    void AddCallback(Sequence& sequence, TweenCallback callback, float at, bool append);
    float DurationOf(const Sequence& sequence) const;

    Lifetime lifetime_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Duskreach::Engine
