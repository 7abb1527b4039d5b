#include "engine/flow/routine_scheduler.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/detail/slot_arena.h"
#include "engine/core/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr std::uint32_t kNone = kNoSlot;
// Sums of float frame steps miss exact targets by a hair (five steps of 0.02f fall short of
// 0.1f); anything this close counts as reached.
constexpr double kTimeTolerance = 1e-5;
constexpr std::uint32_t kChunkBits = 10;

using WaitKind = RoutineWaitKind;

}  // namespace

struct RoutineScheduler::Impl {
    // The rest of a routine's state (owner, parent, waiters) waits in its Links, read far less.
    using Record = RoutineRecord;
    static_assert(sizeof(Record) <= 40);
    struct Links {
        LifetimeId owner;
        std::uint32_t ownerPrev = kNone;  // the owner index: the routines of one owner, newest first
        std::uint32_t ownerNext = kNone;
        bool owned = false;
        std::int64_t minTick = 0;
        std::uint32_t parent = kNone;
        std::uint32_t child = kNone;     // the child it is running, if any
        std::uint32_t awaiting = kNone;  // the routine it waits for (child or not)
        std::uint32_t firstWaiter = kNone;
        std::uint32_t nextWaiter = kNone;
        bool unscaledWait = false;
        bool killOnDisable = false;
        bool childCompleted = false;
        RoutineTest test = nullptr;
        void* context = nullptr;
    };
    struct Entry {
        double key;
        std::int64_t minTick;
        std::uint32_t slot;
        std::uint32_t serial;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.key > b.key; }
    };
    struct Polled {
        std::uint32_t slot;
        std::uint32_t serial;
        std::int64_t minTick;
    };
    // A routine due at a pass; its start order is the record's, which stays the same for the
    // life the serial names.
    using Due = RoutineDue;
    static std::uint64_t OrderOf(const Due& d) { return d.record->order; }
    // The lane's list: filled only by the lane, in the order the pass runs its routines, so it
    // is in start order as it stands. A buffer that only grows, so that a pass's adds are stores.
    struct DueList {
        std::vector<Due> items;  // [0, count) in use
        std::size_t count = 0;
        void Reserve(std::size_t n) {
            if (items.size() < n) items.resize(std::max<std::size_t>(64, 2 * n));
        }
        Due* begin() { return items.data(); }
        Due* end() { return items.data() + count; }
        bool empty() const { return count == 0; }
        std::size_t size() const { return count; }
        const Due& operator[](std::size_t i) const { return items[i]; }
        void clear() { count = 0; }
        void swap(DueList& other) {
            items.swap(other.items);
            std::swap(count, other.count);
        }
    };
    // Timed waits in buckets of 1/64 s over 16 s, later ones in a heap: a pass takes the due
    // entries bucket by bucket instead of popping them off one heap of every wait. A bucket is a
    // list through one shared table of nodes, so that waiting allocates nothing once it is warm.
    struct TimeWheel {
        static constexpr double kBucketsPerSecond = 64.0;
        static constexpr std::int64_t kBuckets = 1024;
        struct Node {
            Entry entry;
            std::uint32_t next;
        };
        std::vector<std::uint32_t> heads;  // first node of each bucket; made on first use
        std::vector<Node> nodes;
        std::uint32_t freeNodes = kNone;   // released nodes, chained
        std::vector<Entry> later;          // beyond the ring, a heap
        std::int64_t cursor = 0;           // no entry sits in a bucket before it
        std::size_t count = 0;             // entries in the ring
        static std::int64_t BucketOf(double key) { return static_cast<std::int64_t>(std::floor(key * kBucketsPerSecond)); }
        std::uint32_t& Head(std::int64_t bucket) { return heads[static_cast<std::size_t>(bucket & (kBuckets - 1))]; }
        void Add(std::int64_t bucket, const Entry& e) {
            std::uint32_t n = freeNodes;
            if (n != kNone) {
                freeNodes = nodes[n].next;
            } else {
                n = static_cast<std::uint32_t>(nodes.size());
                nodes.push_back({});
            }
            std::uint32_t& head = Head(bucket);
            nodes[n] = {e, head};
            head = n;
            ++count;
        }
        void Free(std::uint32_t n) {
            nodes[n].next = freeNodes;
            freeNodes = n;
            --count;
        }
        // Takes a bucket's list out of the ring; walk it with nodes[n].next.
        std::uint32_t Detach(std::int64_t bucket) { return std::exchange(Head(bucket), kNone); }
    };
    struct Segment {
        DueList next;               // due at the next pass through the lane
        std::vector<Due> late;      // due at the next pass otherwise, in any order
        std::vector<Entry> frames;  // later frame waits and wakes, keyed by tick
        TimeWheel seconds;          // keyed by the segment's time
        TimeWheel unscaled;         // keyed by unscaled time
        std::vector<Polled> polled;
        std::int64_t lastPass = 0;
        bool inPass = false;
    };

    Impl(World& w, RoutineScheduler& s) : world(w), self(s) {}

    World& world;
    RoutineScheduler& self;
    SlotArena<Record, kChunkBits> records;
    std::vector<std::unique_ptr<Links[]>> links;  // by slot, in chunks like the records
    OwnerIndex owners;                              // its links are in the Links
    std::size_t live = 0;
    std::uint64_t nextOrder = 1;
    std::array<Segment, 4> segments;
    std::vector<Due> due;
    DueList nextBatch;
    std::vector<RoutineFrame> graveyard;
    bool buried = false;  // the graveyard holds a frame
    std::vector<RoutineFrame> spareGraveyard;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> immediate;  // see End
    // KillOwner's list, kept; a kill inside an End appends after the outer one's part.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> doomed;
    int resumeDepth = 0;
    std::uint32_t current = kNone;
    int runningSegment = -1;
    std::int64_t slowPasses = 0;
    double slowAccumulator = 0.0;
    double lastSlowTime = 0.0;
    float slowDeltaTime = 0.f;
    bool closing = false;

    Record& Rec(std::uint32_t slot) { return records[slot]; }
    const Record& Rec(std::uint32_t slot) const { return records[slot]; }
    Links& L(std::uint32_t slot) { return links[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)]; }
    const Links& L(std::uint32_t slot) const { return links[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)]; }
    Segment& Seg(RoutineSegment s) { return segments[static_cast<std::size_t>(s)]; }

    // Clocks --------------------------------------------------------------------------------

    std::int64_t CurrentTick(RoutineSegment s) const {
        const Clock& c = world.clock();
        switch (s) {
            case RoutineSegment::Physics: return std::llround(c.fixedTime / Clock::kFixedDeltaTime);
            case RoutineSegment::Slow: return slowPasses;
            case RoutineSegment::Frame:
            case RoutineSegment::Unscaled: break;
        }
        return c.frameCount;
    }
    double Now(RoutineSegment s, bool unscaled) const {
        const Clock& c = world.clock();
        if (unscaled || s == RoutineSegment::Unscaled) return c.unscaledTime;
        return s == RoutineSegment::Physics ? c.fixedTime : c.time;
    }
    float SegmentDeltaTime(RoutineSegment s) const {
        const Clock& c = world.clock();
        switch (s) {
            case RoutineSegment::Physics: return Clock::kFixedDeltaTime;
            case RoutineSegment::Slow: return slowDeltaTime;
            case RoutineSegment::Unscaled: return c.unscaledDeltaTime;
            case RoutineSegment::Frame: break;
        }
        return c.deltaTime;
    }
    // The tick of the next pass that begins from now on.
    std::int64_t NextPass(RoutineSegment s) { return Seg(s).lastPass + 1; }

    // Records -------------------------------------------------------------------------------

    std::uint32_t Allocate() {
        std::uint32_t slot = records.Take();
        while (links.size() * (std::size_t{1} << kChunkBits) < records.capacity())
            links.push_back(std::make_unique<Links[]>(std::size_t{1} << kChunkBits));
        L(slot) = Links{};
        Record& r = Rec(slot);
        std::uint32_t generation = r.generation;
        std::uint32_t serial = r.waitSerial;
        r = Record{};
        r.generation = generation;
        r.waitSerial = serial;
        r.alive = true;
        r.order = nextOrder++;
        ++live;
        return slot;
    }

    RoutineHandle MakeHandle(std::uint32_t slot) {
        RoutineHandle h;
        h.scheduler_ = Handle<RoutineScheduler>(&self);
        h.slot_ = slot;
        h.generation_ = Rec(slot).generation;
        return h;
    }

    const Record* Find(const RoutineHandle& h) const {
        if (h.scheduler() != &self || !records.Holds(h.slot_, h.generation_)) return nullptr;
        const Record& r = Rec(h.slot_);
        return r.alive ? &r : nullptr;
    }
    Record* Find(const RoutineHandle& h) { return const_cast<Record*>(std::as_const(*this).Find(h)); }

    // The live record of a running frame; none when the routine was killed meanwhile. A record
    // that holds this very frame is its own: a running frame is not freed, so no other routine
    // can have its address.
    std::uint32_t SlotOf(RoutineFrame frame) {
        const RoutinePromise& p = frame.promise();
        const Record& r = Rec(p.slot_);
        return (r.alive && r.frame == frame) ? p.slot_ : kNone;
    }

    auto LinksAt() {
        return [this](std::uint32_t slot) -> Links& { return L(slot); };
    }
    void LinkOwner(std::uint32_t slot, LifetimeId owner) { owners.Link(LinksAt(), slot, owner); }
    void UnlinkOwner(std::uint32_t slot) { owners.Unlink(LinksAt(), slot); }
    std::uint32_t FirstOwnedBy(LifetimeId owner) const { return owners.First(owner); }

    void UnlinkWaiter(std::uint32_t target, std::uint32_t waiter) {
        std::uint32_t* link = &L(target).firstWaiter;
        while (*link != kNone) {
            if (*link == waiter) {
                *link = L(waiter).nextWaiter;
                L(waiter).nextWaiter = kNone;
                return;
            }
            link = &L(*link).nextWaiter;
        }
    }

    void LinkWaiter(std::uint32_t target, std::uint32_t waiter) {
        std::uint32_t* link = &L(target).firstWaiter;
        while (*link != kNone) link = &L(*link).nextWaiter;
        *link = waiter;
        L(waiter).nextWaiter = kNone;
    }

    // Waits ---------------------------------------------------------------------------------

    static void Push(std::vector<Entry>& heap, Entry e) {
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
    static Entry Pop(std::vector<Entry>& heap) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        Entry e = heap.back();
        heap.pop_back();
        return e;
    }

    static void Begin(TimeWheel& w, double now) {
        if (!w.heads.empty()) return;
        w.heads.assign(static_cast<std::size_t>(TimeWheel::kBuckets), kNone);
        w.cursor = TimeWheel::BucketOf(now);
    }
    void Insert(TimeWheel& w, const Entry& e, double now) {
        Begin(w, now);
        std::int64_t bucket = std::max(TimeWheel::BucketOf(e.key), w.cursor);
        if (bucket >= w.cursor + TimeWheel::kBuckets) {
            Push(w.later, e);
            return;
        }
        w.Add(bucket, e);
    }

    // Queues the record's wait.
    void Arm(std::uint32_t slot) {
        Record& r = Rec(slot);
        Segment& s = Seg(r.segment);
        switch (r.wait) {
            case WaitKind::Frames:
            case WaitKind::Ready:
                if (r.target <= static_cast<double>(s.lastPass + 1))
                    s.late.push_back({&r, slot, ++r.waitSerial});
                else
                    Push(s.frames, {r.target, 0, slot, ++r.waitSerial});
                break;
            case WaitKind::Seconds: {
                bool unscaled = L(slot).unscaledWait || r.segment == RoutineSegment::Unscaled;
                Insert(unscaled ? s.unscaled : s.seconds, {r.target, L(slot).minTick, slot, ++r.waitSerial},
                       Now(r.segment, unscaled));
                break;
            }
            case WaitKind::Condition:
                s.polled.push_back({slot, ++r.waitSerial, L(slot).minTick});
                break;
            case WaitKind::None:
            case WaitKind::Routine:
            case WaitKind::Wake:
                break;
        }
    }

    // Takes a paused record's wait off the queues, keeping what is left of it.
    void Freeze(std::uint32_t slot) {
        Record& r = Rec(slot);
        switch (r.wait) {
            case WaitKind::Frames:
                r.target -= static_cast<double>(CurrentTick(r.segment));
                ++r.waitSerial;
                break;
            case WaitKind::Seconds:
                r.target -= Now(r.segment, L(slot).unscaledWait);
                ++r.waitSerial;
                break;
            case WaitKind::Condition:
            case WaitKind::Ready:
                ++r.waitSerial;
                break;
            case WaitKind::None:
            case WaitKind::Routine:
            case WaitKind::Wake:
                break;
        }
    }

    void Thaw(std::uint32_t slot) {
        Record& r = Rec(slot);
        std::int64_t next = NextPass(r.segment);
        switch (r.wait) {
            case WaitKind::Frames:
                r.target = std::max(static_cast<double>(CurrentTick(r.segment)) + r.target, static_cast<double>(next));
                break;
            case WaitKind::Seconds:
                r.target += Now(r.segment, L(slot).unscaledWait);
                L(slot).minTick = std::max(L(slot).minTick, next);
                break;
            case WaitKind::Condition:
                L(slot).minTick = std::max(L(slot).minTick, next);
                break;
            case WaitKind::Ready:
                r.target = static_cast<double>(next);
                break;
            case WaitKind::None:
            case WaitKind::Routine:
            case WaitKind::Wake:
                return;
        }
        Arm(slot);
    }

    void Commit(std::uint32_t slot) {
        if (Rec(slot).paused)
            Freeze(slot);
        else
            Arm(slot);
    }

    [[gnu::noinline]] void SuspendFramesSlowly(std::uint32_t slot, int count) {
        Record& r = Rec(slot);
        r.wait = WaitKind::Frames;
        r.target = static_cast<double>(CurrentTick(r.segment) + count);
        Commit(slot);
    }

    // Resumes the record on the next pass of its segment with the given await value.
    void Signal(std::uint32_t slot, bool value) {
        Record& r = Rec(slot);
        r.frame.promise().resumeValue_ = value;
        L(slot).awaiting = kNone;
        r.wait = WaitKind::Ready;
        r.target = static_cast<double>(NextPass(r.segment));
        if (!r.paused) Arm(slot);
    }

    // Running -------------------------------------------------------------------------------

    void Run(std::uint32_t slot) { Run(slot, Rec(slot)); }
    // Records never move, so the reference holds across the resume.
    // Off the lane: a routine run this way may run inside another's resume, so its waits go the
    // long way and keep the lane's list in start order.
    void Run(std::uint32_t slot, Record& r) {
        r.wait = WaitKind::None;
        ++r.waitSerial;
        RoutineFrame frame = r.frame;
        std::uint32_t previous = current;
        RoutineLane& lane = theRoutineLane;
        void* const previousFrame = std::exchange(lane.frame, nullptr);
        const Due* const previousDue = lane.due;
        current = slot;
        ++resumeDepth;
        frame.resume();
        --resumeDepth;
        current = previous;
        lane.due = previousDue;
        if (previousFrame && StillOnLane(*previousDue, previousFrame)) lane.frame = previousFrame;
        AfterResume(slot, r, frame);
    }

    // The routine the lane was open to may have been paused or ended meanwhile.
    static bool StillOnLane(const Due& d, void* frame) {
        const Record& r = *d.record;
        return r.alive && !r.paused && r.waitSerial == d.serial && r.frame.address() == frame;
    }
    void CloseLaneTo(const Record& r) {
        RoutineLane& lane = theRoutineLane;
        if (lane.frame && lane.frame == r.frame.address()) lane.frame = nullptr;
    }

    // A frame killed while it ran waits in the graveyard, so it can still be asked; a record
    // still holding the frame is its own (a frame in the graveyard is not freed, so no other
    // routine can have its address).
    void AfterResume(std::uint32_t slot, Record& r, RoutineFrame frame) {
        if (frame.done() && r.alive && r.frame == frame) End(slot, !frame.promise().failed_);
        if (buried && resumeDepth == 0) FlushGraveyard();
    }

    // Run for a pass's own walk, with nothing running around it: the running routine and the
    // resume depth are left as they are during a resume between resumes (the walk reads nothing
    // in between) and put back when the walk ends, or before anything else runs. In a frame
    // pass every record it runs is of the pass's segment, and the lane is open to it.
    //
    // The serial stays: the entry it runs from is used up, and no other names this serial, so
    // its one-frame wait can queue a copy of it.
    template <bool Framely>
    void RunDue(const Due& d, Record& r, std::uint32_t outer) {
        r.wait = WaitKind::None;
        RoutineFrame frame = r.frame;
        current = d.slot;
        RoutineLane& lane = theRoutineLane;
        if constexpr (Framely) {
            lane.frame = frame.address();
            lane.due = &d;
        }
        frame.resume();
        if (lane.attention && (frame.done() || buried)) [[unlikely]] {
            current = outer;
            lane.frame = nullptr;
            --resumeDepth;
            AfterResume(d.slot, r, frame);
            ++resumeDepth;
        }
    }

    void FlushGraveyard() {
        while (!graveyard.empty()) {
            spareGraveyard.swap(graveyard);
            for (RoutineFrame f : spareGraveyard) f.destroy();
            spareGraveyard.clear();
        }
        buried = false;
    }

    // Ends a record: completed, or killed (with its child). Waiters of a completed routine in
    // the segment being run resume at once; every other waiter on its segment's next pass.
    void End(std::uint32_t slot, bool completed) {
        Record& r = Rec(slot);
        if (!r.alive) return;
        CloseLaneTo(r);
        r.alive = false;
        ++r.generation;
        ++r.waitSerial;
        --live;
        UnlinkOwner(slot);
        Links& k = L(slot);
        if (k.awaiting != kNone && k.awaiting != k.child) UnlinkWaiter(k.awaiting, slot);
        k.awaiting = kNone;
        if (k.child != kNone) {
            std::uint32_t child = k.child;
            k.child = kNone;
            End(child, false);
        }
        if (k.parent != kNone) {
            Links& p = L(k.parent);
            if (Rec(k.parent).alive && p.child == slot) {
                p.child = kNone;
                p.childCompleted = completed;
            }
        }
        // The waiters to resume at once, as (slot, wait serial), on a stack kept across ends: an
        // end inside one of those runs pushes above this one's and takes its entries off again.
        const std::size_t base = immediate.size();
        for (std::uint32_t w = L(slot).firstWaiter; w != kNone;) {
            Record& waiter = Rec(w);
            Links& wl = L(w);
            std::uint32_t next = wl.nextWaiter;
            wl.nextWaiter = kNone;
            if (waiter.alive && wl.awaiting == slot) {
                wl.awaiting = kNone;
                if (wl.child == slot) wl.child = kNone;
                if (completed && !waiter.paused && Seg(waiter.segment).inPass) {
                    waiter.frame.promise().resumeValue_ = true;
                    immediate.push_back({w, ++waiter.waitSerial});
                } else {
                    Signal(w, completed);
                }
            }
            w = next;
        }
        Record& done = Rec(slot);
        L(slot).firstWaiter = kNone;
        RoutineFrame frame = done.frame;
        done.frame = {};
        records.Release(slot);
        if (frame.done() || resumeDepth == 0) {
            frame.destroy();
        } else {
            graveyard.push_back(frame);
            buried = true;
            theRoutineLane.attention = true;
        }
        const std::size_t top = immediate.size();
        for (std::size_t i = base; i < top; ++i) {
            const auto [w, serial] = immediate[i];
            Record& waiter = Rec(w);
            if (waiter.alive && waiter.waitSerial == serial) Run(w);
        }
        immediate.resize(base);
    }

    RoutineHandle Start(Routine routine, RoutineOptions options, LifetimeId owner, bool hasOwner, bool ownerActive,
                        const std::string* ownerName) {
        RoutineFrame frame = routine.Release();
        if (!frame) return {};
        if (closing) {
            frame.destroy();
            return {};
        }
        if (hasOwner && !Lifetimes::Alive(owner)) {
            Log::Warning("A routine was not started: its owner is destroyed.");
            frame.destroy();
            return {};
        }
        if (hasOwner && options.killOnDisable && !ownerActive) {
            Log::Warning("A routine was not started: its owner '{}' is inactive.", ownerName ? *ownerName : "");
            frame.destroy();
            return {};
        }
        std::uint32_t slot = Allocate();
        Record& r = Rec(slot);
        r.frame = frame;
        r.segment = options.segment;
        L(slot).killOnDisable = hasOwner && options.killOnDisable;
        if (hasOwner) LinkOwner(slot, owner);
        RoutinePromise& p = frame.promise();
        p.scheduler_ = &self;
        p.slot_ = slot;
        RoutineHandle handle = MakeHandle(slot);
        Run(slot);
        return handle;
    }

    bool StartChild(std::uint32_t parentSlot, RoutineFrame childFrame) {
        std::uint32_t slot = Allocate();
        Record& c = Rec(slot);
        Record& p = Rec(parentSlot);
        c.frame = childFrame;
        c.segment = p.segment;
        L(slot).owner = L(parentSlot).owner;
        L(slot).killOnDisable = L(parentSlot).killOnDisable;
        c.paused = p.paused;
        L(slot).parent = parentSlot;
        RoutinePromise& promise = childFrame.promise();
        promise.scheduler_ = &self;
        promise.slot_ = slot;
        std::uint32_t parentGeneration = p.generation;
        Links& pl = L(parentSlot);
        pl.child = slot;
        pl.awaiting = slot;
        p.wait = WaitKind::Routine;
        pl.childCompleted = false;
        Run(slot);
        Record& parent = Rec(parentSlot);
        if (!parent.alive || parent.generation != parentGeneration) return true;  // buried with its child
        Links& parentLinks = L(parentSlot);
        if (parentLinks.child == kNone) {
            parentLinks.awaiting = kNone;
            if (parentLinks.childCompleted) {
                parent.wait = WaitKind::None;
                parent.frame.promise().resumeValue_ = true;
                return false;
            }
            Signal(parentSlot, false);
            return true;
        }
        LinkWaiter(slot, parentSlot);
        return true;
    }

    void KillOwner(LifetimeId owner, bool destroyed) {
        if (FirstOwnedBy(owner) == kNone) return;
        const std::size_t first = doomed.size();
        for (std::uint32_t s = FirstOwnedBy(owner); s != kNone; s = L(s).ownerNext) {
            const Links& k = L(s);
            if (k.owner == owner && (destroyed || k.killOnDisable)) doomed.emplace_back(s, Rec(s).generation);
        }
        const std::size_t end = doomed.size();
        for (std::size_t i = first; i < end; ++i) {
            const auto [s, generation] = doomed[i];  // by index: an End may append
            const Record& r = Rec(s);
            if (r.alive && r.generation == generation) End(s, false);
        }
        doomed.resize(first);
    }

    void KillAll() {
        for (std::uint32_t s = 0; s < records.size(); ++s)
            if (Rec(s).alive && L(s).parent == kNone) End(s, false);
        for (std::uint32_t s = 0; s < records.size(); ++s)
            if (Rec(s).alive) End(s, false);
    }

    // Passes --------------------------------------------------------------------------------

    bool Valid(std::uint32_t slot, std::uint32_t serial) {
        const Record& r = Rec(slot);
        return r.alive && r.waitSerial == serial;
    }

    // Every entry of the buckets up to now is due, or waits for a later tick in the last one.
    void CollectTime(TimeWheel& w, double now, std::int64_t tick) {
        if (w.heads.empty()) return;  // nothing ever waited here
        const double limit = now + kTimeTolerance;
        const std::int64_t last = std::max(TimeWheel::BucketOf(limit), w.cursor);
        const std::int64_t visits = std::min(last - w.cursor + 1, TimeWheel::kBuckets);
        for (std::int64_t b = last - visits + 1; b <= last; ++b) {
            for (std::uint32_t n = w.Detach(b); n != kNone;) {
                const std::uint32_t next = w.nodes[n].next;
                const Entry e = w.nodes[n].entry;
                w.Free(n);
                if (!Valid(e.slot, e.serial)) {
                    // gone
                } else if (e.key > limit || e.minTick > tick) {
                    w.Add(last, e);  // not yet: waits in the last bucket visited
                } else {
                    due.push_back({&Rec(e.slot), e.slot, e.serial});
                }
                n = next;
            }
        }
        w.cursor = last;
        while (!w.later.empty() && TimeWheel::BucketOf(w.later.front().key) < w.cursor + TimeWheel::kBuckets) {
            Entry e = Pop(w.later);
            if (!Valid(e.slot, e.serial)) continue;
            if (e.key <= limit && e.minTick <= tick) {
                due.push_back({&Rec(e.slot), e.slot, e.serial});
                continue;
            }
            w.Add(std::max(TimeWheel::BucketOf(e.key), w.cursor), e);
        }
    }

    // Paused and killed routines leave stale entries behind; sweep them once they pile up.
    void Compact(TimeWheel& w) {
        if (w.count >= 1024 && w.count >= 2 * live) {
            for (std::int64_t b = 0; b < TimeWheel::kBuckets; ++b) {
                for (std::uint32_t n = w.Detach(b); n != kNone;) {
                    const std::uint32_t next = w.nodes[n].next;
                    const Entry e = w.nodes[n].entry;
                    w.Free(n);
                    if (Valid(e.slot, e.serial)) w.Add(b, e);
                    n = next;
                }
            }
        }
        Compact(w.later);
    }

    void Compact(std::vector<Entry>& heap) {
        if (heap.size() < 1024 || heap.size() < 2 * live) return;
        heap.erase(std::remove_if(heap.begin(), heap.end(), [this](const Entry& e) { return !Valid(e.slot, e.serial); }),
                   heap.end());
        std::make_heap(heap.begin(), heap.end(), Later{});
    }

    // The pass's lists in start order. An ended record's serial moved on when it ended, so the
    // serial alone tells.
    template <bool Framely>
    void Walk(std::uint32_t outer) {
        if (due.empty()) {
            for (const Due& d : nextBatch) {
                Record& r = *d.record;
                if (r.waitSerial == d.serial) RunDue<Framely>(d, r, outer);
            }
            return;
        }
        for (std::size_t i = 0, j = 0; i < nextBatch.size() || j < due.size();) {
            bool fromNext = j == due.size() || (i < nextBatch.size() && OrderOf(nextBatch[i]) < OrderOf(due[j]));
            const Due& d = fromNext ? nextBatch[i++] : due[j++];
            Record& r = *d.record;
            if (r.waitSerial == d.serial) RunDue<Framely>(d, r, outer);
        }
    }

    void Pass(RoutineSegment which) {
        Segment& s = Seg(which);
        std::int64_t tick = which == RoutineSegment::Slow ? ++slowPasses : CurrentTick(which);
        s.lastPass = tick;
        s.inPass = true;
        runningSegment = static_cast<int>(which);
        const bool framely = which == RoutineSegment::Frame || which == RoutineSegment::Unscaled;
        // Another world's pass may run inside one of ours.
        RoutineLane& lane = theRoutineLane;
        const RoutineLane outerLane = lane;
        lane.frame = nullptr;
        lane.attention = false;
        due.clear();
        due.swap(s.late);

        nextBatch.swap(s.next);
        while (!s.frames.empty() && s.frames.front().key <= static_cast<double>(tick)) {
            Entry e = Pop(s.frames);
            if (Valid(e.slot, e.serial)) due.push_back({&Rec(e.slot), e.slot, e.serial});
        }
        CollectTime(s.seconds, Now(which, false), tick);
        CollectTime(s.unscaled, Now(which, true), tick);

        // Conditions may start routines, which can add to the list while it is walked.
        std::size_t count = s.polled.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Polled p = s.polled[i];
            if (!Valid(p.slot, p.serial)) continue;
            if (p.minTick > tick) {
                s.polled[kept++] = p;
                continue;
            }
            const Links& k = L(p.slot);
            ++resumeDepth;
            bool met = k.test(k.context);
            --resumeDepth;
            if (!Valid(p.slot, p.serial)) continue;
            if (met)
                due.push_back({&Rec(p.slot), p.slot, p.serial});
            else
                s.polled[kept++] = p;
        }
        for (std::size_t i = count; i < s.polled.size(); ++i) s.polled[kept++] = s.polled[i];
        s.polled.resize(kept);
        FlushGraveyard();

        // Due routines resume in start order. Those that wait a frame at a time come back in it
        // already, through the lane, and carry their order, so the pass reads each record only
        // to run it; the few woken otherwise are sorted and merged in.
        auto byOrder = [](const Due& a, const Due& b) { return OrderOf(a) < OrderOf(b); };
        if (!std::is_sorted(due.begin(), due.end(), byOrder)) std::sort(due.begin(), due.end(), byOrder);
        const std::uint32_t outer = current;
        ++resumeDepth;
        if (framely) {
            // Each routine run from the lists takes the lane at most once.
            s.next.clear();
            s.next.Reserve(nextBatch.size() + due.size());
            lane.next = s.next.begin();
            lane.nextTick = static_cast<double>(tick + 1);
            Walk<true>(outer);
            s.next.count = static_cast<std::size_t>(lane.next - s.next.begin());
        } else {
            Walk<false>(outer);
        }
        --resumeDepth;
        current = outer;
        const bool attention = lane.attention;  // a routine of the outer pass's world may have ended
        lane = outerLane;
        lane.attention = lane.attention || attention;
        nextBatch.clear();
        s.inPass = false;
        runningSegment = -1;
        FlushGraveyard();
        Compact(s.frames);
        Compact(s.seconds);
        Compact(s.unscaled);
    }
};

RoutineScheduler::RoutineScheduler(World& world) : impl_(std::make_unique<Impl>(world, *this)) {
    impl_->due.reserve(256);
    // Frames killed mid-run in one pass; a fight's burst fits without growing.
    impl_->graveyard.reserve(64);
    impl_->spareGraveyard.reserve(64);
    impl_->lastSlowTime = world.clock().time;
    // As if the previous tick had run, so a wake before this frame's pass lands in it.
    for (RoutineSegment s : {RoutineSegment::Frame, RoutineSegment::Physics, RoutineSegment::Slow, RoutineSegment::Unscaled}) {
        impl_->Seg(s).lastPass = impl_->CurrentTick(s) - 1;
        impl_->Seg(s).next.Reserve(128);  // a room's crowd of every-frame routines fits from the start
    }
}

RoutineScheduler::~RoutineScheduler() {
    impl_->closing = true;
    impl_->KillAll();
    impl_->FlushGraveyard();
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOptions options) {
    return impl_->Start(std::move(routine), options, {}, false, true, nullptr);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, RoutineOptions options) {
    return impl_->Start(std::move(routine), options, owner.lifetimeId(), true, owner.isActiveAndEnabled(),
                        &owner.object().name());
}

RoutineHandle RoutineScheduler::Start(Object& owner, Routine routine, RoutineOptions options) {
    return impl_->Start(std::move(routine), options, owner.lifetimeId(), true,
                        owner.activeInHierarchy() && !owner.destroying(), &owner.name());
}

void RoutineScheduler::KillOwnedBy(const Component& owner) { impl_->KillOwner(owner.lifetimeId(), true); }
void RoutineScheduler::KillOwnedBy(const Object& owner) { impl_->KillOwner(owner.lifetimeId(), true); }
void RoutineScheduler::KillAll() { impl_->KillAll(); }

std::size_t RoutineScheduler::liveCount() const { return impl_->live; }

RoutineHandle RoutineScheduler::current() const {
    return impl_->current == kNone ? RoutineHandle() : impl_->MakeHandle(impl_->current);
}

float RoutineScheduler::deltaTime() const {
    if (impl_->current != kNone) return impl_->SegmentDeltaTime(impl_->Rec(impl_->current).segment);
    return impl_->world.clock().deltaTime;
}

void RoutineScheduler::FixedStep() { impl_->Pass(RoutineSegment::Physics); }

void RoutineScheduler::Update() {
    Impl& s = *impl_;
    const Clock& c = s.world.clock();
    s.Pass(RoutineSegment::Frame);
    s.slowAccumulator += c.deltaTime;
    if (s.slowAccumulator + kTimeTolerance >= kSlowInterval) {
        s.slowAccumulator = std::max(0.0, s.slowAccumulator - kSlowInterval);
        // After a long frame the slow segment catches up by one tick, not many.
        if (s.slowAccumulator >= kSlowInterval) s.slowAccumulator = std::fmod(s.slowAccumulator, static_cast<double>(kSlowInterval));
        s.slowDeltaTime = static_cast<float>(c.time - s.lastSlowTime);
        s.lastSlowTime = c.time;
        s.Pass(RoutineSegment::Slow);
    }
    s.Pass(RoutineSegment::Unscaled);
}

void RoutineScheduler::OnOwnerStopped(LifetimeId owner, bool destroyed) { impl_->KillOwner(owner, destroyed); }

void RoutineScheduler::OnBeatsRestarted() {
    impl_->slowAccumulator = 0.0;
    impl_->lastSlowTime = impl_->world.clock().time;
}

void RoutineScheduler::SuspendFrames(RoutineFrame frame, int count) {
    Impl& m = *impl_;
    const std::uint32_t slot = frame.promise().slot_;
    Impl::Record& r = m.Rec(slot);
    if (!r.alive || r.frame != frame) return;  // killed meanwhile
    // Off the lane, the usual wait: one frame of a frame segment whose pass of this frame began,
    // into the next pass. Everything else goes the long way.
    Impl::Segment& s = m.Seg(r.segment);
    const std::int64_t tick = m.world.clock().frameCount;
    if (count == 1 && !r.paused && s.lastPass == tick &&
        (r.segment == RoutineSegment::Frame || r.segment == RoutineSegment::Unscaled)) {
        r.wait = WaitKind::Frames;
        r.target = static_cast<double>(tick + 1);
        s.late.push_back({&r, slot, ++r.waitSerial});
        return;
    }
    m.SuspendFramesSlowly(slot, count);
}

void FramesAwaiter::Suspend(RoutineFrame frame, int count) { RoutineScheduler::Of(frame)->SuspendFrames(frame, count); }

void RoutineScheduler::SuspendSeconds(RoutineFrame frame, float seconds, bool unscaled) {
    std::uint32_t slot = impl_->SlotOf(frame);
    if (slot == kNone) return;
    Impl::Record& r = impl_->Rec(slot);
    r.wait = WaitKind::Seconds;
    impl_->L(slot).unscaledWait = unscaled;
    r.target = impl_->Now(r.segment, unscaled) + std::max(0.0, static_cast<double>(seconds));
    impl_->L(slot).minTick = impl_->CurrentTick(r.segment) + 1;
    impl_->Commit(slot);
}

void RoutineScheduler::SuspendUntil(RoutineFrame frame, RoutineTest test, void* context) {
    std::uint32_t slot = impl_->SlotOf(frame);
    if (slot == kNone) return;
    Impl::Record& r = impl_->Rec(slot);
    r.wait = WaitKind::Condition;
    Impl::Links& k = impl_->L(slot);
    k.test = test;
    k.context = context;
    k.minTick = impl_->CurrentTick(r.segment) + 1;
    impl_->Commit(slot);
}

bool RoutineScheduler::SuspendForChild(RoutineFrame parent, RoutineFrame child) {
    std::uint32_t slot = impl_->SlotOf(parent);
    if (slot == kNone) {
        child.destroy();
        return true;
    }
    return impl_->StartChild(slot, child);
}

bool RoutineScheduler::SuspendForRoutine(RoutineFrame waiter, const RoutineHandle& target) {
    std::uint32_t slot = impl_->SlotOf(waiter);
    if (slot == kNone) return true;
    Impl::Record& r = impl_->Rec(slot);
    if (target.scheduler() != this) {
        if (target.alive()) Log::Error("A routine cannot wait for a routine of another world.");
        waiter.promise().resumeValue_ = true;
        return false;
    }
    if (!impl_->Find(target)) {
        waiter.promise().resumeValue_ = true;
        return false;
    }
    // Waiting on itself, or on a routine that (through others) waits on it, would never end.
    for (std::uint32_t s = target.slot_; s != kNone; s = impl_->L(s).awaiting) {
        if (s == slot) {
            Log::Error("A routine cannot wait for itself or for a routine that waits for it.");
            waiter.promise().resumeValue_ = false;
            return false;
        }
    }
    r.wait = WaitKind::Routine;
    impl_->L(slot).awaiting = target.slot_;
    impl_->LinkWaiter(target.slot_, slot);
    return true;
}

RoutineWaker RoutineScheduler::SuspendForWake(RoutineFrame frame) {
    RoutineWaker waker;
    std::uint32_t slot = impl_->SlotOf(frame);
    if (slot == kNone) return waker;
    Impl::Record& r = impl_->Rec(slot);
    r.wait = WaitKind::Wake;
    waker.routine_ = impl_->MakeHandle(slot);
    waker.serial_ = ++r.waitSerial;
    return waker;
}

void RoutineScheduler::Wake(const RoutineWaker& waker, bool value) {
    Impl::Record* r = impl_->Find(waker.routine_);
    if (!r || r->wait != WaitKind::Wake || r->waitSerial != waker.serial_) return;
    impl_->Signal(waker.routine_.slot_, value);
}

bool RoutineScheduler::IsAlive(const RoutineHandle& handle) const {
    return std::as_const(*impl_).Find(handle) != nullptr;
}

bool RoutineScheduler::IsPaused(const RoutineHandle& handle) const {
    const Impl::Record* r = std::as_const(*impl_).Find(handle);
    return r && r->paused;
}

void RoutineScheduler::Kill(const RoutineHandle& handle) {
    if (impl_->Find(handle)) impl_->End(handle.slot_, false);
}

void RoutineScheduler::Pause(const RoutineHandle& handle) {
    Impl::Record* r = impl_->Find(handle);
    if (!r || r->paused) return;
    // The child chain runs on behalf of the routine, so it stops with it.
    for (std::uint32_t s = handle.slot_; s != kNone; s = impl_->L(s).child) {
        Impl::Record& x = impl_->Rec(s);
        if (x.paused) continue;
        x.paused = true;
        impl_->CloseLaneTo(x);
        impl_->Freeze(s);
    }
}

void RoutineScheduler::Resume(const RoutineHandle& handle) {
    Impl::Record* r = impl_->Find(handle);
    if (!r || !r->paused) return;
    for (std::uint32_t s = handle.slot_; s != kNone; s = impl_->L(s).child) {
        Impl::Record& x = impl_->Rec(s);
        if (!x.paused) continue;
        x.paused = false;
        impl_->Thaw(s);
    }
}

RoutineScheduler& Routines::Scheduler() { return World::Current().GetService<RoutineScheduler>(); }

RoutineHandle Routines::Start(Routine routine, RoutineOptions options) {
    return Scheduler().Start(std::move(routine), options);
}

RoutineHandle Routines::Start(Component& owner, Routine routine, RoutineOptions options) {
    return owner.object().world().GetService<RoutineScheduler>().Start(owner, std::move(routine), options);
}

RoutineHandle Routines::Start(Object& owner, Routine routine, RoutineOptions options) {
    return owner.world().GetService<RoutineScheduler>().Start(owner, std::move(routine), options);
}

RoutineHandle Routines::Current() {
    RoutineScheduler* s = World::Current().FindService<RoutineScheduler>();
    return s ? s->current() : RoutineHandle();
}

float Routines::DeltaTime() {
    RoutineScheduler* s = World::Current().FindService<RoutineScheduler>();
    return s ? s->deltaTime() : Time::deltaTime();
}

}  // namespace Duskreach::Engine
