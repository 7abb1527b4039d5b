/*
 * Drives a real World frame by frame and checks when the scheduler resumes, pauses and ends
 * routines. Small coroutines write frame numbers, ticks or names into variables of the test, and
 * the test compares these with values worked out from the frame length. The cases cover the clock
 * of each segment, the order within a tick, the tie between a routine and its owner, and kills or
 * pauses made while the scheduler is busy. Start runs a routine up to its first wait at once, and
 * later steps need the world to be stepped.
 */
#include "engine/flow/routine_scheduler.h"

#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Fifty frames make one second at time scale 1, so a wait of 0.1 s ends after 5 frames. The
// expected frame numbers below rest on this.
constexpr float kDt = 0.02f;

// Adds nothing to Component; it is there so that a routine can be owned by a component instead of
// an object.
class Owner : public Component {};

class RoutineSchedulerTest : public ::testing::Test {
protected:
    World world;
    RoutineScheduler& scheduler = world.GetService<RoutineScheduler>();
};

// Never ends by itself. The counters are locals of the test and die before the fixture's world
// does, so nothing here may touch them while the frame is being destroyed.
Routine CountTicks(int& ticks, float& lastDelta) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
        lastDelta = Routines::DeltaTime();
    }
}

TEST_F(RoutineSchedulerTest, EachSegmentTicksOnItsOwnClock) {
    int frame = 0, physics = 0, slow = 0, unscaled = 0;
    float frameDt = 0.f, physicsDt = 0.f, slowDt = 0.f, unscaledDt = 0.f;
    scheduler.Start(CountTicks(frame, frameDt));
    scheduler.Start(CountTicks(physics, physicsDt), {.segment = RoutineSegment::Physics});
    scheduler.Start(CountTicks(slow, slowDt), {.segment = RoutineSegment::Slow});
    scheduler.Start(CountTicks(unscaled, unscaledDt), {.segment = RoutineSegment::Unscaled});
    world.clock().timeScale = 0.5f;
    // 100 frames of 0.02 s at half speed give 1 s of scaled time: 50 fixed steps and 7 slow ticks.
    // The unscaled segment still sees the full 0.02 s in each frame.
    world.StepFrames(100, kDt);  // one second of scaled time
    EXPECT_EQ(frame, 100);
    EXPECT_EQ(physics, 50);
    EXPECT_EQ(slow, 7);
    EXPECT_EQ(unscaled, 100);
    EXPECT_FLOAT_EQ(frameDt, 0.01f);
    EXPECT_FLOAT_EQ(physicsDt, Clock::kFixedDeltaTime);
    // Slow ticks fall on frames, so the delta is a whole number of 0.01 s frames near 0.143 s; the
    // tolerance allows just over one frame.
    EXPECT_NEAR(slowDt, 1.f / 7.f, 0.011f);
    EXPECT_FLOAT_EQ(unscaledDt, kDt);

    world.clock().timeScale = 0.f;
    world.StepFrames(100, kDt);
    EXPECT_EQ(frame, 200) << "frames pass at time scale 0";
    EXPECT_EQ(physics, 50) << "no fixed steps at time scale 0";
    // Unchanged, because the slow segment counts scaled time and none passes here.
    EXPECT_EQ(slow, 7);
    EXPECT_EQ(unscaled, 200);
}

Routine RecordBeatFrames(std::vector<std::int64_t>& frames) {
    for (;;) {
        co_await NextFrame();
        frames.push_back(World::Current().clock().beatFrames());
    }
}

// The frames on which, after the world's beats start over, its fixed steps and slow ticks fall,
// and the frame slots counted from there: the same however long the world ran before.
TEST(RoutineSchedulerBeatsTest, AfterARestartTheBeatsFallOnTheSameFramesWhateverCameBefore) {
    struct Beats {
        std::vector<std::int64_t> slow, fixedSteps, slots;
        bool operator==(const Beats&) const = default;
    };
    // Runs the world for some frames, restarts its beats and records the next 90 frames. The
    // routine is started only after the restart, so no slow tick from before gets into the record.
    auto run = [](int framesBefore) {
        World world;
        RoutineScheduler& scheduler = world.GetService<RoutineScheduler>();
        Beats out;
        world.StepFrames(framesBefore, 1.f / 60.f);
        world.RestartBeats();
        EXPECT_EQ(world.clock().beatFrames(), 0);
        scheduler.Start(RecordBeatFrames(out.slow), {.segment = RoutineSegment::Slow});
        for (int i = 0; i < 90; ++i) {
            const double fixedBefore = world.clock().fixedTime;
            world.Step(1.f / 60.f);
            // Counts the fixed steps of this one frame from the growth of fixedTime. Rounding
            // removes the floating-point residue, which depends on how large fixedTime already is
            // and would otherwise make equal runs differ.
            out.fixedSteps.push_back(std::llround((world.clock().fixedTime - fixedBefore) / Clock::kFixedDeltaTime));
            out.slots.push_back(world.clock().beatFrames());
        }
        return out;
    };
    const Beats fresh = run(0);
    // 90 frames at 60 per second are 1.5 s, and 1.5 * 7 = 10.5, so ten ticks fit.
    EXPECT_EQ(fresh.slow.size(), 10u) << "a slow tick each seventh of a second";
    EXPECT_EQ(fresh.slots.back(), 90);
    // None of these counts ends on a whole fixed step (7 frames are 5.83 steps, for instance), so
    // a remainder kept across the restart would shift the recorded steps.
    for (int before : {1, 7, 23, 1000}) {
        SCOPED_TRACE(before);
        EXPECT_TRUE(run(before) == fresh);
    }
}

// Notes both clocks on waking, as several fixed steps can share one frame and the frame number
// alone would not tell which step resumed it.
Routine PhysicsWait(double& fixedTimeAt, std::int64_t& frameAt) {
    co_await WaitSeconds(0.1f);
    fixedTimeAt = World::Current().clock().fixedTime;
    frameAt = Time::frameCount();
}

TEST_F(RoutineSchedulerTest, PhysicsSecondsAreFixedStepTime) {
    double fixedAt = -1.0;
    std::int64_t frameAt = -1;
    scheduler.Start(PhysicsWait(fixedAt, frameAt), {.segment = RoutineSegment::Physics});
    // Each frame adds 0.05 s, or 2.5 fixed steps of 0.02 s: two steps run in frame 1, and the half
    // left over makes it three in frame 2.
    world.StepFrames(3, 0.05f);  // steps 1-2 in frame 1, 3-5 in frame 2
    EXPECT_NEAR(fixedAt, 0.1, 1e-6) << "resumes in the fifth fixed step";
    EXPECT_EQ(frameAt, 2);
}

// Each kind comes due in frame 3: 0.06 s is three frames of 0.02 s, as is WaitFrames(3), and the
// condition first holds there. The name is taken by value so that it lives in the coroutine frame
// across the wait.
Routine Note(std::vector<std::string>& out, std::string name, int kind) {
    if (kind == 0) co_await WaitSeconds(0.06f);
    if (kind == 1) co_await WaitFrames(3);
    if (kind == 2) co_await WaitUntil([] { return Time::frameCount() >= 3; });
    out.push_back(std::move(name));
}

// The three use different kinds of wait, so a scheduler that served one kind after another would
// not give this order unless it also went by start order.
TEST_F(RoutineSchedulerTest, RoutinesDueInOneTickResumeInStartOrder) {
    std::vector<std::string> out;
    scheduler.Start(Note(out, "until", 2));
    scheduler.Start(Note(out, "seconds", 0));
    scheduler.Start(Note(out, "frames", 1));
    world.StepFrames(3, kDt);
    EXPECT_EQ(out, (std::vector<std::string>{"until", "seconds", "frames"}));
}

// Records whether its owner was still alive when the routine's frame went away.
struct EndProbe {
    Handle<Object> owner;
    std::shared_ptr<int> ended;  // 1: owner alive at the end, 2: owner gone
    // Runs when the coroutine frame holding the probe is destroyed, whether the routine ended or
    // was killed. Without a counter it records nothing.
    ~EndProbe() {
        if (ended) *ended = owner ? 1 : 2;
    }
};

// The probe is built in the first step, so a routine that never got to run leaves the counter at
// 0. Ticks are counted from the first resume on and may be null when a test doesn't need them.
Routine Forever(Handle<Object> owner, std::shared_ptr<int> ended, int* ticks) {
    EndProbe probe{owner, ended};
    for (;;) {
        co_await NextFrame();
        if (ticks) ++*ticks;
    }
}

TEST_F(RoutineSchedulerTest, ARoutineEndsWithItsDestroyedOwnerWhileTheOwnerStillExists) {
    Object& o = world.CreateObject("o");
    Owner& c = o.AddComponent<Owner>();
    // One routine belongs to the component and one to its object, as destroying the object has to
    // end both.
    auto ofComponent = std::make_shared<int>(0);
    auto ofObject = std::make_shared<int>(0);
    RoutineHandle a = scheduler.Start(c, Forever(o, ofComponent, nullptr));
    RoutineHandle b = scheduler.Start(o, Forever(o, ofObject, nullptr));
    world.Step(kDt);
    world.Destroy(o);
    EXPECT_TRUE(a.alive()) << "destroy waits for the end of the frame";
    world.Step(kDt);
    EXPECT_FALSE(a.alive());
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(*ofComponent, 1);
    EXPECT_EQ(*ofObject, 1);

    // A component destroyed on its own takes its routines.
    Object& p = world.CreateObject("p");
    Owner& d = p.AddComponent<Owner>();
    RoutineHandle e = scheduler.Start(d, Forever(p, nullptr, nullptr));
    RoutineHandle f = scheduler.Start(p, Forever(p, nullptr, nullptr));
    // Only the component goes, so the routine owned by the object itself must live on until
    // KillOwnedBy ends it.
    world.Destroy(d);
    world.Step(kDt);
    EXPECT_FALSE(e.alive());
    EXPECT_TRUE(f.alive());
    scheduler.KillOwnedBy(p);
    EXPECT_FALSE(f.alive());
}

// Ends another owner's routines when its frame goes, as a routine's cleanup may.
struct KillsOnEnd {
    RoutineScheduler* scheduler;
    Object* other;
    // Calls back into the scheduler while it may still be in the middle of an outer KillOwnedBy.
    // The scheduler and the other object must therefore outlive the coroutine frame.
    ~KillsOnEnd() { scheduler->KillOwnedBy(*other); }
};

Routine KillingForever(RoutineScheduler& scheduler, Object& other) {
    KillsOnEnd kills{&scheduler, &other};
    for (;;) co_await NextFrame();
}

TEST_F(RoutineSchedulerTest, AKillInsideAKillEndsBothOwnersAndSparesTheRest) {
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    Object& bystander = world.CreateObject("bystander");
    // The second round starts new routines for the same owners, which shows that the nested kill
    // left their bookkeeping usable.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RoutineHandle first = scheduler.Start(a, KillingForever(scheduler, b));
        RoutineHandle second = scheduler.Start(a, Forever(a, nullptr, nullptr));
        RoutineHandle ofB1 = scheduler.Start(b, Forever(b, nullptr, nullptr));
        RoutineHandle ofB2 = scheduler.Start(b, Forever(b, nullptr, nullptr));
        RoutineHandle spared = scheduler.Start(bystander, Forever(bystander, nullptr, nullptr));
        world.Step(kDt);
        // Destroying the first routine's frame kills the routines of b before this call has
        // reached the second routine of a. Both kills must still complete.
        scheduler.KillOwnedBy(a);
        EXPECT_FALSE(first.alive());
        EXPECT_FALSE(second.alive());
        EXPECT_FALSE(ofB1.alive());
        EXPECT_FALSE(ofB2.alive());
        EXPECT_TRUE(spared.alive());
        spared.Kill();
    }
}

TEST_F(RoutineSchedulerTest, KillOnDisableEndsAtOnceWhenTheOwnerStops) {
    Object& parent = world.CreateObject("parent");
    Object& child = world.CreateObject("child", &parent);
    Owner& c = child.AddComponent<Owner>();
    int ticks = 0;
    RoutineHandle byComponent = scheduler.Start(c, Forever(child, nullptr, nullptr), {.killOnDisable = true});
    RoutineHandle byObject = scheduler.Start(child, Forever(child, nullptr, nullptr), {.killOnDisable = true});
    RoutineHandle kept = scheduler.Start(c, Forever(child, nullptr, &ticks));
    world.Step(kDt);
    // No step follows before the checks: the kill happens inside SetActive, not at the end of the
    // frame.
    parent.SetActive(false);
    EXPECT_FALSE(byComponent.alive()) << "deactivating an ancestor disables the owner";
    EXPECT_FALSE(byObject.alive());
    EXPECT_TRUE(kept.alive()) << "without killOnDisable a routine outlives a disable";
    world.Step(kDt);
    // One tick came before the parent was deactivated and one after, so the kept routine goes on
    // running with a disabled owner.
    EXPECT_EQ(ticks, 2);

    parent.SetActive(true);
    RoutineHandle again = scheduler.Start(c, Forever(child, nullptr, nullptr), {.killOnDisable = true});
    // Disabling the component alone counts as well, even though its object stays active.
    c.SetEnabled(false);
    EXPECT_FALSE(again.alive());
}

TEST_F(RoutineSchedulerTest, AnObjectReusedInTheSameFrameStartsWithoutItsOldRoutines) {
    Object& o = world.CreateObject("pooled");
    Owner& c = o.AddComponent<Owner>();
    int oldTicks = 0;
    int newTicks = 0;
    RoutineHandle old = scheduler.Start(c, Forever(o, nullptr, &oldTicks), {.killOnDisable = true});
    // Off and on again with no step in between. A kill put off until the next pass would find the
    // owner active again and could miss the old routine, or take the new one with it.
    o.SetActive(false);  // back to the pool
    o.SetActive(true);   // taken again
    scheduler.Start(c, Forever(o, nullptr, &newTicks), {.killOnDisable = true});
    world.StepFrames(2, kDt);
    EXPECT_FALSE(old.alive());
    EXPECT_EQ(oldTicks, 0);
    EXPECT_EQ(newTicks, 2);
}

TEST_F(RoutineSchedulerTest, AnInactiveOwnerWithKillOnDisableStartsNothing) {
    Testing::LogCapture log;
    Object& o = world.CreateObject("sleeper", nullptr, false);
    Owner& c = o.AddComponent<Owner>();
    auto ended = std::make_shared<int>(0);
    bool ran = false;
    // The flag comes in as a parameter, not a capture: parameters are kept in the coroutine frame,
    // while captures would stay in the lambda object.
    auto body = [](bool& r) -> Routine {
        r = true;
        co_return;
    };
    // Calling body only creates the coroutine and Start would run its first step, so a refused
    // start leaves ran false.
    RoutineHandle h = scheduler.Start(c, body(ran), {.killOnDisable = true});
    EXPECT_FALSE(h.alive());
    EXPECT_FALSE(ran) << "not even the first step runs";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'sleeper' is inactive"));
    // Without killOnDisable an inactive owner is fine.
    EXPECT_TRUE(scheduler.Start(o, Forever(o, ended, nullptr)).alive());
}

// Kills itself indirectly through its owner. The running step can't be cut off, so the second
// count is still made and the routine ends at the wait after it.
Routine DeactivateOwner(Object& owner, int& steps) {
    ++steps;
    co_await NextFrame();
    owner.SetActive(false);
    ++steps;  // the step goes on to its next wait
    co_await NextFrame();
    ++steps;
}

TEST_F(RoutineSchedulerTest, ARoutineThatDeactivatesItsOwnerEndsAtItsNextWait) {
    Object& o = world.CreateObject("o");
    int steps = 0;
    RoutineHandle h = scheduler.Start(o, DeactivateOwner(o, steps), {.killOnDisable = true});
    // Steps is 1 after Start and 2 in frame 1. The third count would come in frame 2, so three
    // frames are enough to show that it doesn't.
    world.StepFrames(3, kDt);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.alive());
}

// The counters are shared and live outside the inner scope, so they can be read after the world
// has gone. They show the order of its teardown: owned routines, then objects, then routines
// without an owner.
TEST_F(RoutineSchedulerTest, TheWorldTakesLiveRoutinesWithIt) {
    auto owned = std::make_shared<int>(0);
    auto free = std::make_shared<int>(0);
    {
        World w;
        Object& o = w.CreateObject("o");
        RoutineScheduler& s = w.GetService<RoutineScheduler>();
        s.Start(o, Forever(o, owned, nullptr));
        s.Start(Forever(o, free, nullptr));
        w.Step(kDt);
    }
    EXPECT_EQ(*owned, 1) << "owned routines end before their owner goes";
    EXPECT_EQ(*free, 2);
}

Routine WaitFor(float seconds, std::int64_t& at) {
    co_await WaitSeconds(seconds);
    at = Time::frameCount();
}

TEST_F(RoutineSchedulerTest, KilledLongWaitsLeaveLaterWaitsOnTime) {
    std::int64_t never = -1;
    std::int64_t at = -1;
    // Leaves 3000 cancelled waits, due after 1000 s or more. Whatever the scheduler still keeps of
    // them must not delay or wake the short wait started afterwards.
    for (int round = 0; round < 6; ++round) {
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < 500; ++i) handles.push_back(scheduler.Start(WaitFor(1000.f + i, never)));
        world.Step(kDt);
        for (auto& h : handles) h.Kill();
    }
    EXPECT_EQ(scheduler.liveCount(), 0u);
    std::int64_t start = Time::frameCount();
    scheduler.Start(WaitFor(0.1f, at));
    world.StepFrames(10, kDt);
    EXPECT_EQ(at, start + 5);
}

Routine WaitAndNote(float seconds, std::vector<std::pair<std::string, std::int64_t>>& out, std::string name) {
    co_await WaitSeconds(seconds);
    out.emplace_back(name, Time::frameCount());
}

// Timed waits short and long (past any horizon the scheduler keeps buckets for), paused across
// their end, and equal ones: each wakes in the frame its time is reached, equal ones in start order.
TEST_F(RoutineSchedulerTest, TimedWaitsOfEveryLengthWakeOnTimeAndInStartOrder) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    const std::int64_t start = Time::frameCount();
    struct Wait {
        const char* name;
        float seconds;
    };
    // Not listed by length, so the order of waking can't come from the order of starting, except
    // for the two equal waits, where it must.
    const Wait waits[] = {{"long", 40.f}, {"short", 0.1f}, {"equal-a", 20.f}, {"mid", 5.f}, {"equal-b", 20.f},
                          {"zero", 0.f},  {"far", 300.f}};
    for (const Wait& w : waits) scheduler.Start(WaitAndNote(w.seconds, out, w.name));
    RoutineHandle paused = scheduler.Start(WaitAndNote(1.f, out, "paused"));
    world.StepFrames(10, kDt);
    paused.Pause();
    world.StepFrames(100, kDt);  // two seconds in: its wait would have ended
    paused.Resume();             // 0.8 s were left
    world.StepFrames(20000, kDt);
    // Seconds times 50 give the frames, so 300 s ends 15000 frames after the start. The paused
    // wait used 10 frames, stood still for 100 and had 40 left, which makes 150. The match is
    // exact, so a drift of one frame fails.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"zero", start + 1},     {"short", start + 5},     {"paused", start + 150},  {"mid", start + 250},
        {"equal-a", start + 1000}, {"equal-b", start + 1000}, {"long", start + 2000}, {"far", start + 15000}};
    EXPECT_EQ(out, expected);
}

// Four routines waking every frame; in frame 3, right after "b" notes itself, it does one thing
// to itself or to the others. Who runs in frames 3 to 5 (with everyone resumed after frame 4)
// shows that whatever happens in the middle of a pass, the next pass runs each live, unpaused
// routine once and in start order.
struct EveryFrameLab {
    std::vector<std::string> log;
    RoutineHandle a, b, c, d, e;
    void (*act)(EveryFrameLab&) = nullptr;
    // Called in the newcomer's first step, which runs inside Start and so in the middle of b's own
    // step.
    void (*newcomerFirst)(EveryFrameLab&) = nullptr;
};

Routine Newcomer(EveryFrameLab& lab) {
    // Start hasn't returned yet, so lab.e is still empty here; the action may only use the other
    // handles.
    if (lab.newcomerFirst) lab.newcomerFirst(lab);
    for (;;) {
        co_await NextFrame();
        lab.log.push_back("e" + std::to_string(Time::frameCount()));
    }
}

Routine EveryFrameNote(EveryFrameLab& lab, std::string name) {
    for (;;) {
        co_await NextFrame();
        lab.log.push_back(name + std::to_string(Time::frameCount()));
        // The note is written before the action, so b3 appears in each expected string, even where
        // b kills itself.
        if (name == "b" && Time::frameCount() == 3 && lab.act) lab.act(lab);
    }
}

TEST_F(RoutineSchedulerTest, EveryFrameRoutinesStayInStartOrderWhateverHappensMidPass) {
    struct Case {
        const char* what;
        void (*act)(EveryFrameLab&);
        void (*newcomerFirst)(EveryFrameLab&);
        const char* expected;
    };
    auto startNewcomer = [](EveryFrameLab& lab) { lab.e = Routines::Start(Newcomer(lab)); };
    // A routine that has already run in frame 3 shows a pause or kill only from frame 4 on, while
    // one still to run loses its turn in frame 3 too. Paused routines return in frame 5 at their
    // old place, and the newcomer first appears in frame 4, after d.
    const Case cases[] = {
        {"nothing", nullptr, nullptr, "a3 b3 c3 d3 a4 b4 c4 d4 a5 b5 c5 d5"},
        {"starts a routine", startNewcomer, nullptr, "a3 b3 c3 d3 a4 b4 c4 d4 e4 a5 b5 c5 d5 e5"},
        {"pauses itself", [](EveryFrameLab& lab) { lab.b.Pause(); }, nullptr, "a3 b3 c3 d3 a4 c4 d4 a5 b5 c5 d5"},
        {"pauses one that ran", [](EveryFrameLab& lab) { lab.a.Pause(); }, nullptr, "a3 b3 c3 d3 b4 c4 d4 a5 b5 c5 d5"},
        {"pauses one still to run", [](EveryFrameLab& lab) { lab.c.Pause(); }, nullptr, "a3 b3 d3 a4 b4 d4 a5 b5 c5 d5"},
        {"pauses and resumes itself", [](EveryFrameLab& lab) { lab.b.Pause(), lab.b.Resume(); }, nullptr,
         "a3 b3 c3 d3 a4 b4 c4 d4 a5 b5 c5 d5"},
        {"kills itself", [](EveryFrameLab& lab) { lab.b.Kill(); }, nullptr, "a3 b3 c3 d3 a4 c4 d4 a5 c5 d5"},
        {"kills one still to run", [](EveryFrameLab& lab) { lab.c.Kill(); }, nullptr, "a3 b3 d3 a4 b4 d4 a5 b5 d5"},
        {"starts one that kills it", startNewcomer, [](EveryFrameLab& lab) { lab.b.Kill(); },
         "a3 b3 c3 d3 a4 c4 d4 e4 a5 c5 d5 e5"},
        {"starts one that pauses it", startNewcomer, [](EveryFrameLab& lab) { lab.b.Pause(); },
         "a3 b3 c3 d3 a4 c4 d4 e4 a5 b5 c5 d5 e5"},
    };
    for (const Case& c : cases) {
        // A new world for each case starts the frame count at 0, so that the action falls in frame
        // 3 again.
        World w;
        RoutineScheduler& s = w.GetService<RoutineScheduler>();
        EveryFrameLab lab;
        lab.act = c.act;
        lab.newcomerFirst = c.newcomerFirst;
        lab.a = s.Start(EveryFrameNote(lab, "a"));
        lab.b = s.Start(EveryFrameNote(lab, "b"));
        lab.c = s.Start(EveryFrameNote(lab, "c"));
        lab.d = s.Start(EveryFrameNote(lab, "d"));
        w.StepFrames(2, kDt);
        lab.log.clear();
        w.StepFrames(2, kDt);
        // Also reaches killed routines and, where there was no newcomer, an empty handle. Resume
        // must do nothing for these: a killed b does not come back in frame 5.
        for (RoutineHandle* h : {&lab.a, &lab.b, &lab.c, &lab.d, &lab.e}) h->Resume();
        w.Step(kDt);
        std::string got;
        for (const std::string& entry : lab.log) got += (got.empty() ? "" : " ") + entry;
        EXPECT_EQ(got, c.expected) << "b " << c.what;
    }
}

}  // namespace
}  // namespace Duskreach::Engine
