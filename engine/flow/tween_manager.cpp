#include "engine/flow/tween_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/detail/slot_arena.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr std::uint32_t kNone = kNoSlot;
constexpr std::uint32_t kChunkBits = 9;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
// Sums of float frame steps fall a hair short of round durations (five 0.02f steps < 0.1f).
constexpr double kTimeTolerance = 1e-5;

enum class Kind : std::uint8_t { Value, Sequence, Callback };

}  // namespace

struct TweenManager::Impl {
    // The slow half of a tween: what a state change, a sequence or an end reads. A running value
    // tween's frame reads its Entry and, with a general setter, that setter at the start of the
    // record; with a float setter nothing of this.
    struct alignas(64) Record {
        InlineFunction<void(const TweenValue&)> setter;
        double elapsed = 0.0;  // on its own timeline, delay included; a gliding entry's is newer
        // A started value tween of some length glides while elapsed + tolerance stays under
        // this (its whole length, or endless); minus infinity for everything else.
        double glideUntil = -std::numeric_limits<double>::infinity();
        std::int64_t createdFrame = 0;
        std::uint32_t generation = 0;
        std::uint32_t parent = kNone;  // the sequence it is a piece of
        std::uint32_t slot = kNone;
        std::uint32_t entry = kNone;  // its place in the update list, while it has one
        float delay = 0.f;
        float duration = 0.f;  // of one loop
        int loops = 1;         // -1: endless
        Kind kind = Kind::Value;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Default;
        std::uint8_t lanes = 4;  // of the value its setter reads
        bool alive = false;
        bool started = false;
        bool paused = false;
        bool unscaled = false;
        bool busy = false;  // being advanced: a kill waits for the advance to return
        bool pendingKill = false;
        bool pendingComplete = false;
        TweenValue from;
        TweenValue to;
        TweenFloatSetter floatSetter;  // a one-float tween's, in place of the setter
        // Sequences: the playhead within the current loop, after the ease.
        double playhead = 0.0;
        int loop = 0;
        bool freshLoop = true;
        std::uint32_t firstChild = kNone;
        std::uint32_t lastChild = kNone;
        double lastStart = 0.0;
        // Pieces of a sequence.
        std::uint32_t next = kNone;
        std::uint32_t prev = kNone;
        double start = 0.0;
        // Read rarely.
        bool hasGetter = false;
        bool owned = false;
        InlineFunction<TweenValue()> getter;
        TweenCallback onComplete;  // a callback piece keeps its callback here
        LifetimeId owner;
        std::uint32_t ownerPrev = kNone;
        std::uint32_t ownerNext = kNone;
    };
    // A top-level tween in the update list. A gliding one (a started value tween of some length,
    // playing, short of its end) carries copies of all its frame needs, so most frames read
    // nothing else; any change of state that could stop it gliding turns it back to Slow first,
    // handing its time back to the record.
    enum class State : std::uint8_t { Slow, Glide, Gone };
    // Four floats side by side: a glide makes all of a value in one go.
    using Lanes = float __attribute__((vector_size(16)));
    struct FourLanes {
        Lanes from;
        Lanes delta;  // to - from; zero in the lanes a one-float setter does not read
    };
    // A float setter's glide: its value and its setter's bytes, so that its frame reads nothing
    // but the entry.
    struct OneLane {
        float from;
        float delta;
        decltype(TweenFloatSetter::call) call;
        alignas(void*) unsigned char bytes[TweenFloatSetter::kCapacity];
    };
    // How a glide makes and hands over its value: one float to a float setter, the common case,
    // tested first and alone.
    enum class Shape : std::uint8_t { One, OneIncremental, Four };
    struct Entry {
        double elapsed = 0.0;
        // While it glides, the last time at which it still glides (t + tolerance < the record's
        // glideUntil just when t <= this); minus infinity otherwise, so that the one test of a
        // glide going on also passes over every entry that is not gliding.
        double glideLast = -std::numeric_limits<double>::infinity();
        double delay = 0.0;     // the record's, widened once
        double duration = 0.0;  // the record's, widened once
        union {
            FourLanes four = {};
            OneLane one;  // in the One shapes
        };
        Record* record = nullptr;
        State state = State::Slow;
        std::uint8_t clock = 0;  // 1 on unscaled time: its index in the frame's steps
        Ease ease = Ease::Default;
        bool incremental = false;
        std::uint8_t flip = 0;  // 1 for yoyo: masks the loop's parity
        Shape shape = Shape::Four;
    };
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t generation;
        RoutineWaker waker;
    };

    Impl(World& w, TweenManager& m) : world(w), self(m) {}

    World& world;
    TweenManager& self;
    SlotArena<Record, kChunkBits> records;
    std::size_t live = 0;
    std::vector<Entry> active;  // top-level tweens in creation order, the ended ones Gone
    std::size_t gone = 0;       // Gone entries in it, swept at the end of a frame's pass
    std::vector<Waiter> waiters;
    const Record* gliding = nullptr;  // the record whose setter a glide is running
    // Counts what can move an entry or change its state, so a glide can tell after the setter
    // whether its entry may have changed without looking.
    std::uint64_t listChanges = 0;
    // Where a pass's walk over the glides stops to look again: the end of the list, or nowhere
    // once something changed it, so that one test after each setter asks both.
    const Entry* glideStop = nullptr;

    void ListChanged() {
        ++listChanges;
        glideStop = nullptr;
    }

    Record& Rec(std::uint32_t slot) { return records[slot]; }
    const Record& Rec(std::uint32_t slot) const { return records[slot]; }

    std::uint32_t Allocate(Kind kind) {
        bool grew = false;
        std::uint32_t slot = records.Take(&grew);
        if (grew)
            Log::Warning("More than {} live tweens; the tween pool grows to {}.", records.capacity() - kChunkSize,
                         records.capacity());
        Record& r = Rec(slot);
        std::uint32_t generation = r.generation;
        r = Record{};
        r.generation = generation;
        r.slot = slot;
        r.alive = true;
        r.kind = kind;
        r.createdFrame = world.clock().frameCount;
        ++live;
        return slot;
    }

    Tween MakeTween(std::uint32_t slot) {
        Tween t;
        t.manager_ = Handle<TweenManager>(&self);
        t.slot_ = slot;
        t.generation_ = Rec(slot).generation;
        return t;
    }

    const Record* Find(const Tween& t) const {
        if (t.manager() != &self || !records.Holds(t.slot_, t.generation_)) return nullptr;
        const Record& r = Rec(t.slot_);
        return r.alive ? &r : nullptr;
    }
    Record* Find(const Tween& t) { return const_cast<Record*>(std::as_const(*this).Find(t)); }

    void SetUp(std::uint32_t slot, float delay, int loops, LoopType loopType, Ease ease, bool unscaled,
               const Handle<Object>& owner) {
        Record& r = Rec(slot);
        r.delay = std::max(0.f, delay);
        r.loops = loops < 0 ? -1 : std::max(1, loops);
        r.loopType = loopType;
        r.ease = ease;
        r.unscaled = unscaled;
        if (Object* o = owner.get()) records.LinkOwner(slot, o->lifetimeId());
        r.entry = static_cast<std::uint32_t>(active.size());
        active.push_back({});
        active.back().record = &r;
        ListChanged();
    }

    // The update list ------------------------------------------------------------------------

    // Busy, or the one gliding now (whose record is not marked, to keep a glide off it).
    bool Busy(const Record& r) const { return r.busy || &r == gliding; }

    // Stops a gliding entry gliding: its time goes back to the record, and the next pass takes
    // it the long way (and may let it glide again).
    void StopGliding(Record& r) {
        if (r.entry == kNone) return;
        Entry& e = active[r.entry];
        if (e.state != State::Glide) return;
        r.elapsed = e.elapsed;
        e.state = State::Slow;
        e.glideLast = -std::numeric_limits<double>::infinity();
        ListChanged();
    }

    // Out of the update list: ended, or a piece of a sequence now.
    void Drop(Record& r) {
        if (r.entry == kNone) return;
        active[r.entry].state = State::Gone;
        active[r.entry].glideLast = -std::numeric_limits<double>::infinity();
        r.entry = kNone;
        ++gone;
        ListChanged();
    }

    // The greatest t with t + kTimeTolerance < until, found once so that a frame's test is one
    // comparison giving the same answer (the rounded sum only grows with t).
    static double LastGlideTime(double until) {
        double last = until - kTimeTolerance;
        while (last + kTimeTolerance < until) last = std::nextafter(last, std::numeric_limits<double>::infinity());
        while (!(last + kTimeTolerance < until)) last = std::nextafter(last, -std::numeric_limits<double>::infinity());
        return last;
    }

    void MaybeGlide(Entry& e) {
        const Record& r = *e.record;
        // A glide skips the delay test (time only goes forward while it glides) and the setter
        // test.
        if (!(r.glideUntil > -std::numeric_limits<double>::infinity()) || r.paused || r.busy || r.pendingKill ||
            !r.alive || r.parent != kNone || !(r.elapsed >= r.delay) || !(r.setter || r.floatSetter) ||
            !IsKnownEase(r.ease))
            return;
        e.elapsed = r.elapsed;
        e.glideLast = LastGlideTime(r.glideUntil);
        e.delay = r.delay;
        e.duration = r.duration;
        e.incremental = r.loopType == LoopType::Incremental;
        if (r.floatSetter) {
            e.shape = e.incremental ? Shape::OneIncremental : Shape::One;
            std::construct_at(&e.one, OneLane{r.from.v[0], r.to.v[0] - r.from.v[0], r.floatSetter.call, {}});
            std::memcpy(e.one.bytes, r.floatSetter.bytes, sizeof e.one.bytes);
        } else {
            // A one-float value is handed zeros in the other lanes, whatever its record holds there.
            const int lanes = r.loopType != LoopType::Incremental && r.lanes == 1 ? 1 : 4;
            e.shape = Shape::Four;
            std::construct_at(&e.four);
            for (int i = 0; i < 4; ++i) {
                e.four.from[i] = i < lanes ? r.from.v[i] : 0.f;
                e.four.delta[i] = i < lanes ? r.to.v[i] - r.from.v[i] : 0.f;
            }
        }
        e.clock = r.unscaled ? 1 : 0;
        e.ease = r.ease;
        e.flip = r.loopType == LoopType::Yoyo ? 1 : 0;
        e.state = State::Glide;
    }

    void Sweep() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < active.size(); ++i) {
            if (active[i].state == State::Gone) continue;
            if (kept != i) {
                active[kept] = active[i];
                active[kept].record->entry = static_cast<std::uint32_t>(kept);
            }
            ++kept;
        }
        active.resize(kept);
        gone = 0;
    }

    // Timing -------------------------------------------------------------------------------

    static bool Finite(const Record& r) { return r.loops >= 1; }
    static double Total(const Record& r) { return r.delay + static_cast<double>(r.duration) * std::max(1, r.loops); }

    static void SetValue(Record& r, int loop, double progress) {
        if (r.loopType == LoopType::Yoyo && (loop & 1)) progress = 1.0 - progress;
        float e = Evaluate(r.ease, static_cast<float>(progress));
        TweenValue out;
        // All four floats in one go (the compiler does them side by side); the setter reads those
        // its type has.
        if (r.loopType == LoopType::Incremental) {
            for (int i = 0; i < 4; ++i) {
                float delta = r.to.v[i] - r.from.v[i];
                out.v[i] = (r.from.v[i] + delta * static_cast<float>(loop)) + delta * e;
            }
        } else {
            for (int i = 0; i < 4; ++i) out.v[i] = r.from.v[i] + (r.to.v[i] - r.from.v[i]) * e;
        }
        if (r.setter)
            r.setter(out);
        else if (r.floatSetter)
            r.floatSetter(out.v[0]);
    }

    void Begin(Record& r) {
        if (r.started) return;
        r.started = true;
        if (r.kind == Kind::Value && r.duration > 0.f)
            r.glideUntil = Finite(r) ? Total(r) : std::numeric_limits<double>::infinity();
        if (r.hasGetter) r.from = r.getter();
    }

    void GotoValue(Record& r, double t) {
        if (t < r.delay) return;
        Begin(r);
        double u = t - r.delay;
        double d = r.duration;
        if (d <= 0.0) {
            SetValue(r, Finite(r) ? r.loops - 1 : 0, 1.0);
        } else if (Finite(r) && u >= d * r.loops) {
            SetValue(r, r.loops - 1, 1.0);
        } else {
            double loops = u / d;
            double whole = std::floor(loops);
            SetValue(r, static_cast<int>(whole), loops - whole);
        }
    }

    double PlayheadAt(const Record& q, int loop, double local) const {
        double p = local / q.duration;
        if (q.loopType == LoopType::Yoyo && (loop & 1)) p = 1.0 - p;
        // Linear (the usual sequence ease) stays in double, so pieces start exactly on time.
        if (q.ease == Ease::Linear) return p * q.duration;
        return static_cast<double>(Evaluate(q.ease, static_cast<float>(p))) * q.duration;
    }
    static double LoopEnd(const Record& q, int loop) {
        return (q.loopType == LoopType::Yoyo && (loop & 1)) ? 0.0 : static_cast<double>(q.duration);
    }

    void AdvanceTo(std::uint32_t slot, double t, bool callbacks) {
        Record& r = Rec(slot);
        if (r.kind == Kind::Value)
            GotoValue(r, t);
        else if (r.kind == Kind::Sequence)
            AdvanceSequence(slot, t, callbacks);
        Rec(slot).elapsed = t;
    }

    void AdvanceSequence(std::uint32_t slot, double t, bool callbacks) {
        Record& q = Rec(slot);
        if (t < q.delay) return;
        if (!q.started) {
            q.started = true;
            q.loop = 0;
            q.playhead = 0.0;
            q.freshLoop = true;
        }
        double u = t - q.delay;
        double d = q.duration;
        if (d <= 0.0) {
            MoveTo(slot, 0.0, callbacks);
            return;
        }
        int loop;
        double local;
        if (Finite(q) && u >= d * q.loops) {
            loop = q.loops - 1;
            local = d;
        } else {
            loop = static_cast<int>(std::floor(u / d));
            local = u - loop * d;
        }
        if (loop < q.loop) {  // played backwards by a parent's yoyo
            q.loop = loop;
            q.playhead = LoopEnd(q, loop);
        }
        while (Rec(slot).loop < loop) {
            MoveTo(slot, LoopEnd(Rec(slot), Rec(slot).loop), callbacks);
            Record& s = Rec(slot);
            ++s.loop;
            if (s.loopType != LoopType::Yoyo) {
                MoveTo(slot, 0.0, false);  // back to the start: every piece to its first value
                Rec(slot).freshLoop = true;
            }
        }
        MoveTo(slot, PlayheadAt(Rec(slot), loop, local), callbacks);
    }

    // Moves a sequence's playhead and brings each piece it passes to its new time.
    void MoveTo(std::uint32_t slot, double b, bool callbacks) {
        Record& q = Rec(slot);
        double a = q.playhead;
        bool fresh = q.freshLoop;
        if (b >= a) {
            for (std::uint32_t c = q.firstChild; c != kNone; c = Rec(c).next) Touch(c, a, b, true, fresh, callbacks);
        } else {
            for (std::uint32_t c = q.lastChild; c != kNone; c = Rec(c).prev) Touch(c, a, b, false, fresh, callbacks);
        }
        Record& after = Rec(slot);
        after.playhead = b;
        after.freshLoop = false;
    }

    void Touch(std::uint32_t c, double a, double b, bool forward, bool fresh, bool callbacks) {
        Record& r = Rec(c);
        double s = r.start;
        bool crossed = forward ? ((s > a || (s == a && fresh)) && s <= b) : (s < a && s >= b);
        if (r.kind == Kind::Callback) {
            if (crossed && callbacks && r.onComplete) r.onComplete();
            return;
        }
        double total = Total(r);
        double before = std::clamp(a - s, 0.0, total);
        double now = std::clamp(b - s, 0.0, total);
        bool instant = total <= 0.0 && forward && crossed;
        if (before == now && !instant) return;
        AdvanceTo(c, now, callbacks);
        Record& after = Rec(c);
        if (forward && callbacks && now >= total && (before < total || instant) && after.onComplete) after.onComplete();
    }

    // Ending -------------------------------------------------------------------------------

    void WakeWaiters(std::uint32_t slot, std::uint32_t generation, bool completed) {
        for (std::size_t i = 0; i < waiters.size();) {
            if (waiters[i].slot == slot && waiters[i].generation == generation) {
                RoutineWaker w = waiters[i].waker;
                waiters[i] = waiters.back();
                waiters.pop_back();
                w.Wake(completed);
            } else {
                ++i;
            }
        }
    }

    // Releases a record and the pieces under it.
    void End(std::uint32_t slot, bool completed) {
        Record& r = Rec(slot);
        if (!r.alive) return;
        r.alive = false;
        Drop(r);
        std::uint32_t generation = r.generation++;
        for (std::uint32_t c = r.firstChild; c != kNone;) {
            std::uint32_t next = Rec(c).next;
            End(c, completed);
            c = next;
        }
        Record& done = Rec(slot);
        records.UnlinkOwner(slot);
        done.setter.Reset();
        done.floatSetter = {};
        done.getter.Reset();
        done.onComplete.Reset();
        done.firstChild = done.lastChild = kNone;
        records.Release(slot);
        --live;
        if (!waiters.empty()) WakeWaiters(slot, generation, completed);
    }

    void Complete(std::uint32_t slot) {
        TweenCallback callback = std::move(Rec(slot).onComplete);
        End(slot, true);
        if (callback) callback();
    }

    // Goes to the end (of the current loop when endless), then completes.
    void Finish(std::uint32_t slot) {
        Record& r = Rec(slot);
        r.busy = true;
        if (Finite(r)) {
            AdvanceTo(slot, Total(r), true);
        } else if (r.kind == Kind::Value) {
            Begin(r);
            int loop = r.duration > 0.f ? static_cast<int>(std::floor(std::max(0.0, r.elapsed - r.delay) / r.duration)) : 0;
            SetValue(r, loop, 1.0);
        } else {
            AdvanceSequence(slot, std::max(r.elapsed, static_cast<double>(r.delay)), true);
            MoveTo(slot, LoopEnd(Rec(slot), Rec(slot).loop), true);
        }
        Rec(slot).busy = false;
        Complete(slot);
    }

    void Kill(std::uint32_t slot, bool complete) {
        Record& r = Rec(slot);
        StopGliding(r);
        if (Busy(r)) {
            r.pendingKill = true;
            r.pendingComplete = r.pendingComplete || complete;
            return;
        }
        if (complete)
            Finish(slot);
        else
            End(slot, false);
    }

    void Step(std::uint32_t slot, double t) {
        Record& r = Rec(slot);
        bool ends = Finite(r) && t + kTimeTolerance >= Total(r);
        r.busy = true;
        AdvanceTo(slot, ends ? Total(r) : t, true);
        Settle(slot, ends);
    }

    // After an advance: a kill asked for meanwhile, or the end reached.
    void Settle(std::uint32_t slot, bool ends) {
        Record& after = Rec(slot);
        after.busy = false;
        if (after.pendingKill) {
            after.pendingKill = false;
            if (after.pendingComplete)
                Finish(slot);
            else
                End(slot, false);
        } else if (ends) {
            Complete(slot);
        }
    }

    // Most frames of a value tween: started, past its delay, short of its end. The same sums as
    // GotoValue, without the cases it cannot be in.
    static bool Glides(const Record& r, double t) { return t >= r.delay && t + kTimeTolerance < r.glideUntil; }
    static void Glide(Record& r, double t) {
        double loops = (t - r.delay) / r.duration;
        auto whole = static_cast<std::int64_t>(loops);  // floor: loops >= 0
        SetValue(r, static_cast<int>(whole), loops - static_cast<double>(whole));
        r.elapsed = t;
    }

    // Update's walk over one entry the long way: as it was made, paused, waiting out its delay,
    // about to end, or changed during the pass.
    void StepSlowly(std::size_t i, std::int64_t frame, const double* steps) {
        Record& r = *active[i].record;
        const std::uint32_t slot = r.slot;
        if (!r.paused && r.createdFrame != frame) {
            double t = r.elapsed + steps[r.unscaled ? 1 : 0];
            if (Glides(r, t)) {
                r.busy = true;  // the setter may kill it: that waits for the setter to return
                Glide(r, t);
                r.busy = false;
                if (r.pendingKill) {
                    r.busy = true;
                    Settle(slot, false);
                }
            } else {
                Step(slot, t);
            }
        }
        if (active[i].state == State::Slow) MaybeGlide(active[i]);
    }

    // After a glide's setter changed the list. Paused or killed by the setter (which handed its
    // time back), the rest goes the long way, as a glide that was never an entry's would have.
    void AfterChangingSetter(std::size_t i) {
        gliding = nullptr;
        if (active[i].state != State::Slow) return;
        Record& r = *active[i].record;
        if (r.pendingKill) {
            r.busy = true;
            Settle(r.slot, false);
        }
    }

    void Update() {
        const Clock& clock = world.clock();
        const std::int64_t frame = clock.frameCount;
        // Tweens made by callbacks during the pass are appended and wait for the next frame. An
        // entry ended meanwhile is Gone and skipped; the Gone ones are swept once they pile up.
        const double steps[2] = {clock.deltaTime, clock.unscaledDeltaTime};
        const std::size_t count = active.size();
        // Time going back (a clock set by hand) takes every tween the long way.
        if (!(steps[0] >= 0.0 && steps[1] >= 0.0))
            for (std::size_t i = 0; i < count; ++i)
                if (active[i].state == State::Glide) StopGliding(*active[i].record);
        // The setters may make tweens, moving the list: after one that changed it, look again.
        Entry* entries = active.data();
        Entry* e = entries;
        Entry* last = entries + count;
        glideStop = last;
        std::uint64_t seen = listChanges;
        if (e != last) for (;;) {
            // A tween on unscaled time is rare: a branch on it keeps the step out of the sum's way.
            double step = steps[0];
            if (e->clock) [[unlikely]]
                step = steps[1];
            const double t = e->elapsed + step;
            std::size_t i;
            if (t <= e->glideLast) [[likely]] {
                double loops = (t - e->delay) / e->duration;
                auto whole = static_cast<std::int64_t>(loops);  // floor: loops >= 0
                // A yoyo's odd loops run back, without a branch on a parity that soon differs
                // from tween to tween: loops - (whole + 1) is exact, as is 1 - p, so its size is
                // 1 - p bit for bit.
                const double progress = std::fabs(loops - static_cast<double>(whole + (whole & e->flip)));
                float eased = EvaluateKnown(e->ease, static_cast<float>(progress));
                e->elapsed = t;
                // The setter may kill it: that waits for the setter to return. Left set until the
                // pass leaves the glides, as only setters run in between.
                gliding = e->record;
                if (e->shape == Shape::One) [[likely]] {
                    e->one.call(e->one.bytes, e->one.from + e->one.delta * eased);
                } else if (e->shape == Shape::OneIncremental) {
                    float x = e->one.from + e->one.delta * static_cast<float>(static_cast<int>(whole));
                    e->one.call(e->one.bytes, x + e->one.delta * eased);
                } else {
                    Lanes sum = e->four.from;
                    if (e->incremental) [[unlikely]]
                        sum += e->four.delta * static_cast<float>(static_cast<int>(whole));
                    sum += e->four.delta * eased;
                    TweenValue out;
                    std::memcpy(out.v, &sum, sizeof out.v);
                    e->record->setter(out);
                }
                // Short of glideStop is short of the end too.
                if (++e < glideStop) [[likely]]
                    continue;
                if (listChanges == seen) break;  // the end
                i = static_cast<std::size_t>(e - entries) - 1;
                AfterChangingSetter(i);
            } else {
                gliding = nullptr;
                if (e->state == State::Gone) {
                    if (++e == last) break;
                    continue;
                }
                i = static_cast<std::size_t>(e - entries);
                if (e->state == State::Glide) StopGliding(*e->record);
                StepSlowly(i, frame, steps);
            }
            entries = active.data();
            e = entries + i + 1;
            last = entries + count;
            glideStop = last;
            seen = listChanges;
            if (e == last) break;
        }
        glideStop = nullptr;
        gliding = nullptr;
        if (gone > 0 && gone * 4 >= active.size()) Sweep();
    }

    // Building sequences ---------------------------------------------------------------------

    Record* Buildable(const Sequence& sequence) {
        Record* q = Find(sequence);
        if (!q || q->kind != Kind::Sequence) return nullptr;
        if (q->started || q->parent != kNone || q->elapsed > 0.0) {
            Log::Warning("A sequence can only be built before it plays and before it joins another.");
            return nullptr;
        }
        return q;
    }

    void Place(std::uint32_t seq, std::uint32_t piece, double at) {
        Record& p = Rec(piece);
        Record& q = Rec(seq);
        p.parent = seq;
        p.start = at;
        // Sorted by start; pieces with the same start keep the order they were added in.
        std::uint32_t after = q.lastChild;
        while (after != kNone && Rec(after).start > at) after = Rec(after).prev;
        p.prev = after;
        p.next = after == kNone ? q.firstChild : Rec(after).next;
        if (p.prev != kNone)
            Rec(p.prev).next = piece;
        else
            q.firstChild = piece;
        if (p.next != kNone)
            Rec(p.next).prev = piece;
        else
            q.lastChild = piece;
        q.lastStart = at;
        q.duration = std::max(q.duration, static_cast<float>(at + (p.kind == Kind::Callback ? 0.0 : Total(p))));
    }
};

TweenManager::TweenManager(World& world) : impl_(std::make_unique<Impl>(world, *this)) {
    impl_->records.Reserve(kCapacity);
    // Room for the Gone entries a pass leaves before they are swept.
    impl_->active.reserve(kCapacity + kCapacity / 2);
    impl_->waiters.reserve(64);
}

TweenManager::~TweenManager() = default;

Tween TweenManager::CreateValue(TweenValue from, TweenValue to, InlineFunction<TweenValue()> getter,
                                InlineFunction<void(const TweenValue&)> setter, float duration,
                                const TweenSettings& settings, int lanes) {
    std::uint32_t slot = impl_->Allocate(Kind::Value);
    Impl::Record& r = impl_->Rec(slot);
    r.from = from;
    r.to = to;
    r.getter = std::move(getter);
    r.hasGetter = static_cast<bool>(r.getter);
    r.setter = std::move(setter);
    r.duration = std::max(0.f, duration);
    r.lanes = static_cast<std::uint8_t>(std::clamp(lanes, 1, 4));
    impl_->SetUp(slot, settings.delay, settings.loops, settings.loopType, settings.ease, settings.unscaled, settings.owner);
    return impl_->MakeTween(slot);
}

Tween TweenManager::CreateFloat(float from, float to, InlineFunction<TweenValue()> getter, TweenFloatSetter setter,
                                float duration, const TweenSettings& settings) {
    Tween t = CreateValue({{from, 0.f, 0.f, 0.f}}, {{to, 0.f, 0.f, 0.f}}, std::move(getter), nullptr, duration, settings, 1);
    impl_->Rec(t.slot_).floatSetter = setter;
    return t;
}

Sequence TweenManager::CreateSequence(const SequenceSettings& settings) {
    std::uint32_t slot = impl_->Allocate(Kind::Sequence);
    impl_->SetUp(slot, settings.delay, settings.loops, settings.loopType, settings.ease, settings.unscaled, settings.owner);
    Tween t = impl_->MakeTween(slot);
    Sequence s;
    static_cast<Tween&>(s) = t;
    return s;
}

void TweenManager::KillAll(bool complete) {
    for (std::size_t i = 0; i < impl_->active.size(); ++i) {
        const Impl::Entry& e = impl_->active[i];
        if (e.state != Impl::State::Gone) impl_->Kill(e.record->slot, complete);
    }
}

void TweenManager::KillOwnedBy(const Object& owner) { OnOwnerStopped(owner.lifetimeId(), true); }

std::size_t TweenManager::liveCount() const { return impl_->live; }
std::size_t TweenManager::capacity() const { return impl_->records.capacity(); }

void TweenManager::Update() { impl_->Update(); }

void TweenManager::OnOwnerStopped(LifetimeId owner, bool destroyed) {
    Impl& m = *impl_;
    if (!destroyed || m.records.FirstOwnedBy(owner) == kNone) return;
    while (true) {
        std::uint32_t s = m.records.FirstOwnedBy(owner);
        while (s != kNone && (m.Rec(s).owner != owner || m.Busy(m.Rec(s)))) s = m.Rec(s).ownerNext;
        if (s == kNone) break;
        m.End(s, false);
    }
    // A tween being advanced right now goes as soon as its advance returns.
    for (std::uint32_t s = m.records.FirstOwnedBy(owner); s != kNone; s = m.Rec(s).ownerNext)
        if (m.Rec(s).owner == owner) m.Kill(s, false);
}

bool TweenManager::IsActive(const Tween& tween) const { return impl_->Find(tween) != nullptr; }

bool TweenManager::IsPaused(const Tween& tween) const {
    const Impl::Record* r = impl_->Find(tween);
    return r && r->paused;
}

void TweenManager::SetPaused(const Tween& tween, bool paused) {
    Impl::Record* r = impl_->Find(tween);
    if (!r) return;
    if (paused) impl_->StopGliding(*r);
    r->paused = paused;
}

void TweenManager::Kill(const Tween& tween, bool complete) {
    Impl::Record* r = impl_->Find(tween);
    if (!r) return;
    if (r->parent != kNone) {
        Log::Warning("A tween inside a sequence ends with its sequence; kill the sequence instead.");
        return;
    }
    impl_->Kill(tween.slot_, complete);
}

void TweenManager::SetOnComplete(const Tween& tween, TweenCallback callback) {
    if (Impl::Record* r = impl_->Find(tween)) r->onComplete = std::move(callback);
}

void TweenManager::AddWaiter(const Tween& tween, RoutineWaker waker) {
    Impl::Record* r = impl_->Find(tween);
    if (!r) {
        waker.Wake(true);
        return;
    }
    auto& waiters = impl_->waiters;
    if (waiters.size() >= 64)
        waiters.erase(std::remove_if(waiters.begin(), waiters.end(), [](const Impl::Waiter& w) { return !w.waker.alive(); }),
                      waiters.end());
    waiters.push_back({tween.slot_, tween.generation_, waker});
}

void TweenManager::Add(Sequence& sequence, const Tween& tween, float at, bool append, bool join) {
    Impl::Record* q = impl_->Buildable(sequence);
    if (!q) return;
    Impl::Record* p = impl_->Find(tween);
    if (!p || tween == sequence) {
        Log::Warning("A sequence cannot take an ended tween or itself.");
        return;
    }
    if (p->parent != kNone || p->started || p->elapsed > 0.0) {
        Log::Warning("A tween can join a sequence only before it plays, and only one sequence.");
        return;
    }
    if (p->loops < 0) {
        Log::Warning("An endless tween inside a sequence plays one loop.");
        p->loops = 1;
    }
    impl_->records.UnlinkOwner(tween.slot_);
    impl_->Drop(*p);
    double start = append ? q->duration : join ? q->lastStart : std::max(0.0, static_cast<double>(at));
    impl_->Place(sequence.slot_, tween.slot_, start);
}

void TweenManager::AddInterval(Sequence& sequence, float seconds) {
    Impl::Record* q = impl_->Buildable(sequence);
    if (!q) return;
    q->lastStart = q->duration;
    q->duration += std::max(0.f, seconds);
}

void TweenManager::AddCallback(Sequence& sequence, TweenCallback callback, float at, bool append) {
    Impl::Record* q = impl_->Buildable(sequence);
    if (!q) return;
    double start = append ? q->duration : std::max(0.0, static_cast<double>(at));
    std::uint32_t slot = impl_->Allocate(Kind::Callback);
    impl_->Rec(slot).onComplete = std::move(callback);
    impl_->Place(sequence.slot_, slot, start);
}

float TweenManager::DurationOf(const Sequence& sequence) const {
    const Impl::Record* q = impl_->Find(sequence);
    return q ? q->duration : 0.f;
}

}  // namespace Duskreach::Engine
