/*
 * Checks what a single routine can wait for and what it learns when the wait ends. Test coroutines
 * append the current frame number to a list, or its negative when an awaited routine was killed,
 * so one comparison covers the timing, the order and the result. The first cases place each kind
 * of wait on an exact frame; the later ones cover nested routines, waiting on a handle, errors and
 * pausing. Frame numbers start at 0 with each new world and move only when it is stepped.
 */
#include "engine/flow/routine.h"

#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr float kDt = 0.02f;
using Frames = std::vector<std::int64_t>;

std::int64_t Frame() { return Time::frameCount(); }

class RoutineTest : public ::testing::Test {
protected:
    World world;
    RoutineScheduler& scheduler = world.GetService<RoutineScheduler>();
};

// Records one frame more than it waits. With 0 steps it never suspends and so ends inside Start.
Routine Steps(Frames& out, int steps) {
    for (int i = 0; i < steps; ++i) {
        out.push_back(Frame());
        co_await NextFrame();
    }
    out.push_back(Frame());
}

TEST_F(RoutineTest, StartingRunsTheFirstStepAtOnceAndAHandleSeesTheEnd) {
    Frames frames;
    RoutineHandle h = scheduler.Start(Steps(frames, 2));
    EXPECT_EQ(frames, (Frames{0})) << "the first step runs inside Start";
    EXPECT_TRUE(h.alive());
    EXPECT_TRUE(h.running());
    world.StepFrames(2, kDt);
    EXPECT_EQ(frames, (Frames{0, 1, 2}));
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(scheduler.liveCount(), 0u);

    RoutineHandle done = scheduler.Start(Steps(frames, 0));
    EXPECT_FALSE(done.alive()) << "a routine that never waits has ended when Start returns";
    done.Kill();
    // Ended and empty handles must accept these calls and do nothing, so that callers needn't test
    // a handle first.
    RoutineHandle().Kill();
    RoutineHandle().Pause();
    EXPECT_FALSE(RoutineHandle().alive());
}

// SecondsOnUnscaledSegment makes the same wait as Seconds; only the segment chosen in the test
// differs.
enum class WaitKind { NextFrame, Frames3, Seconds, UnscaledSeconds, SecondsOnUnscaledSegment, Zero, Until3 };

struct WaitCase {
    const char* name;
    WaitKind kind;
    float timeScale;
    std::int64_t expectedFrame;  // -1: still waiting after 60 frames
};

Routine WaitOnce(WaitKind kind, std::int64_t& resumedAt, int& counter) {
    switch (kind) {
        case WaitKind::NextFrame: co_await NextFrame(); break;
        case WaitKind::Frames3: co_await WaitFrames(3); break;
        case WaitKind::Seconds:
        case WaitKind::SecondsOnUnscaledSegment: co_await WaitSeconds(0.1f); break;
        case WaitKind::UnscaledSeconds: co_await WaitUnscaledSeconds(0.1f); break;
        case WaitKind::Zero: co_await WaitSeconds(0.f); break;
        case WaitKind::Until3: co_await WaitUntil([&counter] { return ++counter >= 3; }); break;
    }
    resumedAt = Frame();
}

// At 0.02 s a frame, 0.1 s takes 5 frames, and 10 at half speed. The counting condition is tested
// in frames 1, 2 and 3 and holds on the third test. A frame wait ignores the time scale.
TEST_F(RoutineTest, WaitsLandOnTheExactFrame) {
    const WaitCase cases[] = {
        {"next frame", WaitKind::NextFrame, 1.f, 1},
        {"next frame at scale 0", WaitKind::NextFrame, 0.f, 1},
        {"three frames", WaitKind::Frames3, 1.f, 3},
        {"0.1 s in 0.02 s frames", WaitKind::Seconds, 1.f, 5},
        {"0.1 s at half speed", WaitKind::Seconds, 0.5f, 10},
        {"0.1 s at scale 0 never ends", WaitKind::Seconds, 0.f, -1},
        {"0.1 s unscaled at scale 0", WaitKind::UnscaledSeconds, 0.f, 5},
        {"0.1 s on the unscaled segment at scale 0", WaitKind::SecondsOnUnscaledSegment, 0.f, 5},
        {"zero seconds still waits a frame", WaitKind::Zero, 1.f, 1},
        {"until: tested once a frame from the next one", WaitKind::Until3, 1.f, 3},
        {"until at scale 0", WaitKind::Until3, 0.f, 3},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        RoutineScheduler& s = w.GetService<RoutineScheduler>();
        w.clock().timeScale = c.timeScale;
        std::int64_t resumedAt = -1;
        int counter = 0;
        RoutineOptions options;
        if (c.kind == WaitKind::SecondsOnUnscaledSegment) options.segment = RoutineSegment::Unscaled;
        s.Start(WaitOnce(c.kind, resumedAt, counter), options);
        // Stops at the first resume or after 60 frames, so a wait that never ends leaves resumedAt
        // at -1.
        for (int i = 0; i < 60 && resumedAt < 0; ++i) w.Step(kDt);
        EXPECT_EQ(resumedAt, c.expectedFrame);
    }
}

// Waits begun inside a frame count from that frame, whether before or after the routine pass.
class StartsInTick : public Component {
public:
    std::int64_t startFrame = 3;
    std::int64_t resumedNext = -1;
    std::int64_t resumedSeconds = -1;

protected:
    // Static, with a reference to the field it fills. The component is passed as the owner at
    // Start, so the routine ends with it and the reference doesn't outlive the field.
    static Routine Next(std::int64_t& at) {
        co_await NextFrame();
        at = Frame();
    }
    static Routine Seconds(std::int64_t& at) {
        co_await WaitSeconds(0.1f);
        at = Frame();
    }
    void Tick() override {
        // Starts both routines once only, part-way through frame 3. The waits must count from
        // there: the next frame is 4, and 0.1 s later is 3 + 5 = 8.
        if (Frame() != startFrame) return;
        Routines::Start(*this, Next(resumedNext));
        Routines::Start(*this, Seconds(resumedSeconds));
    }
};

TEST_F(RoutineTest, WaitsBegunInAComponentTickCountFromThatFrame) {
    auto& c = world.CreateObject("o").AddComponent<StartsInTick>();
    world.StepFrames(10, kDt);
    EXPECT_EQ(c.resumedNext, 4);
    EXPECT_EQ(c.resumedSeconds, 8);
}

Routine WaitTenth(std::int64_t& at) {
    co_await WaitSeconds(0.1f);
    at = Frame();
}

TEST_F(RoutineTest, TimeScaleZeroFreezesAScaledWaitMidWay) {
    std::int64_t at = -1;
    scheduler.Start(WaitTenth(at));
    world.StepFrames(2, kDt);  // 0.04 s gone
    world.clock().timeScale = 0.f;
    world.StepFrames(10, kDt);
    EXPECT_EQ(at, -1);
    world.clock().timeScale = 1.f;
    // Two of the five frames passed before the freeze, so three remain, and 2 + 10 + 3 = 15.
    world.StepFrames(3, kDt);
    EXPECT_EQ(at, 15);
}

TEST_F(RoutineTest, UntilTestsOncePerFrameAndAlwaysWaitsAFrame) {
    int tests = 0;
    bool ended = false;
    // Captures nothing and takes references as parameters, which are kept in the coroutine frame;
    // the condition then captures the counter by reference.
    auto waiter = [](int& t, bool& e) -> Routine {
        co_await WaitUntil([&t] {
            ++t;
            return true;
        });
        e = true;
    };
    scheduler.Start(waiter(tests, ended));
    EXPECT_EQ(tests, 0) << "a condition is not tested in the frame the wait begins";
    world.Step(kDt);
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(ended);
}

// Nesting ----------------------------------------------------------------------------------

Routine Child(Frames& out, int frames, bool& result) {
    // Zero frames do not suspend at all, unlike WaitSeconds(0), which still waits a frame. The
    // parent's second await relies on this.
    co_await WaitFrames(frames);
    out.push_back(Frame());
    result = true;
}

// Awaiting a routine gives true if it ran to its end and false if it was killed. The minus sign
// shows a kill only in frames after 0, as -0 equals 0.
Routine Parent(Frames& out, int childFrames) {
    bool childRan = false;
    bool completed = co_await Child(out, childFrames, childRan);
    out.push_back(completed ? Frame() : -Frame());
    // A child that never waits takes no frame at all.
    completed = co_await Child(out, 0, childRan);
    out.push_back(completed ? Frame() : -Frame());
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndAndGoesOnInTheSameFrame) {
    Frames out;
    RoutineHandle h = scheduler.Start(Parent(out, 2));
    EXPECT_EQ(scheduler.liveCount(), 2u) << "parent and child";
    world.StepFrames(2, kDt);
    // Both children and both resumes of the parent note frame 2: the parent goes on as soon as the
    // first child ends, and the second child takes no frame.
    EXPECT_EQ(out, (Frames{2, 2, 2, 2}));
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(scheduler.liveCount(), 0u);

    out.clear();
    scheduler.Start(Parent(out, 0));
    EXPECT_EQ(out, (Frames{2, 2, 2, 2})) << "children that never wait finish inside Start";
}

// A chain of depth + 1 routines in which only the innermost waits for a frame; the others wait for
// their child. They then finish from the inside out within one frame.
Routine Deep(int depth, Frames& out) {
    if (depth == 0) {
        co_await NextFrame();
        out.push_back(Frame());
        co_return;
    }
    co_await Deep(depth - 1, out);
    out.push_back(Frame());
}

TEST_F(RoutineTest, KillingAParentKillsItsChildrenAndPauseReachesThem) {
    Frames out;
    RoutineHandle h = scheduler.Start(Deep(3, out));
    EXPECT_EQ(scheduler.liveCount(), 4u);
    h.Pause();
    EXPECT_TRUE(h.paused());
    EXPECT_FALSE(h.running());
    // Three frames pass while paused, so the innermost wait ends in frame 4, the first after the
    // resume, and all four routines note it.
    world.StepFrames(3, kDt);
    EXPECT_TRUE(out.empty()) << "the innermost child is paused with its parent";
    h.Resume();
    world.Step(kDt);
    EXPECT_EQ(out, (Frames{4, 4, 4, 4}));

    out.clear();
    RoutineHandle k = scheduler.Start(Deep(3, out));
    k.Kill();
    EXPECT_EQ(scheduler.liveCount(), 0u);
    world.StepFrames(2, kDt);
    EXPECT_TRUE(out.empty());
}

// Waiting on another routine ------------------------------------------------------------------

Routine WaitFor(RoutineHandle target, Frames& out) {
    bool completed = co_await target;
    out.push_back(completed ? Frame() : -Frame());
}

// Kills from within a routine, so that the target ends while the scheduler is in the middle of a
// pass.
Routine KillAt(RoutineHandle target, int frame) {
    co_await WaitFrames(frame);
    target.Kill();
}

TEST_F(RoutineTest, AWaiterOnAKilledRoutineResumesOnItsNextTickWithFalse) {
    Frames out;
    Frames ignored;
    // Completed: the waiter goes on in the frame the target ends.
    RoutineHandle done = scheduler.Start(Steps(ignored, 3));
    scheduler.Start(WaitFor(done, out));
    // Killed between frames: the next frame.
    RoutineHandle outside = scheduler.Start(Steps(ignored, 100));
    scheduler.Start(WaitFor(outside, out));
    // Killed by another routine during frame 2's pass: frame 3.
    RoutineHandle inside = scheduler.Start(Steps(ignored, 100));
    scheduler.Start(WaitFor(inside, out));
    scheduler.Start(KillAt(inside, 2));

    world.Step(kDt);
    outside.Kill();
    EXPECT_TRUE(out.empty()) << "the waiter resumes on its tick, not inside Kill";
    world.StepFrames(4, kDt);
    // The kill after frame 1 reaches its waiter in frame 2, the one during frame 2 in frame 3. The
    // target with three waits completes in frame 3, and its waiter was started first, so 3 stands
    // before -3.
    EXPECT_EQ(out, (Frames{-2, 3, -3})) << "in start order within a frame";

    // Waiting on a routine that has already ended does not wait.
    out.clear();
    // The handle still tells that its routine completed, so the await gives true at once and notes
    // frame 5.
    scheduler.Start(WaitFor(done, out));
    EXPECT_EQ(out, (Frames{5}));
}

// The kill can't stop the step that makes it. The routine goes on to the co_await and is ended
// there, so the line after it never runs.
Routine SelfKill(bool& after) {
    Routines::Current().Kill();
    co_await NextFrame();
    after = true;
}

Routine ParentOfSelfKiller(bool& after, Frames& out) {
    bool completed = co_await SelfKill(after);
    out.push_back(completed ? Frame() : -Frame());
}

TEST_F(RoutineTest, AChildThatKillsItselfWakesItsParentWithFalse) {
    bool after = false;
    Frames out;
    RoutineHandle h = scheduler.Start(ParentOfSelfKiller(after, out));
    EXPECT_TRUE(h.alive());
    // The child ended inside Start, in frame 0, yet the parent is not resumed there: it gets false
    // on its next tick, in frame 1.
    world.StepFrames(2, kDt);
    EXPECT_FALSE(after) << "a killed routine never passes its next wait";
    EXPECT_EQ(out, (Frames{-1}));
}

Routine WaitOnSelf(bool& result) {
    result = co_await Routines::Current();
}

TEST_F(RoutineTest, WaitingOnItselfIsAnErrorNotAHang) {
    Testing::LogCapture log;
    // Starts as true so that the check shows the await really returned false. The routine then
    // finishes inside Start without a single frame.
    bool result = true;
    RoutineHandle h = scheduler.Start(WaitOnSelf(result));
    EXPECT_FALSE(result);
    EXPECT_FALSE(h.alive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot wait for itself"));
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAsKilled) {
    Testing::LogCapture log;
    Frames out;
    RoutineHandle h = scheduler.Start(Throws());
    scheduler.Start(WaitFor(h, out));
    // The throw comes in frame 1 and must not escape from stepping the world. The waiter sees it
    // as a kill and resumes a frame later, which gives -2.
    world.StepFrames(3, kDt);
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(out, (Frames{-2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(RoutineTest, PauseKeepsWhatIsLeftOfAWait) {
    std::int64_t at = -1;
    RoutineHandle h = scheduler.Start(WaitTenth(at));
    world.StepFrames(2, kDt);
    h.Pause();
    world.StepFrames(10, kDt);
    EXPECT_EQ(at, -1);
    EXPECT_TRUE(h.alive());
    h.Resume();
    EXPECT_TRUE(h.running());
    world.StepFrames(2, kDt);
    EXPECT_EQ(at, -1);
    world.Step(kDt);
    // 2 frames before the pause, 10 during it and the 3 that were left make 15.
    EXPECT_EQ(at, 15);

    // A routine woken while paused waits for its resume.
    Frames ignored;
    Frames out;
    RoutineHandle target = scheduler.Start(Steps(ignored, 100));
    RoutineHandle waiter = scheduler.Start(WaitFor(target, out));
    waiter.Pause();
    target.Kill();
    world.StepFrames(3, kDt);
    EXPECT_TRUE(out.empty());
    waiter.Resume();
    world.Step(kDt);
    // Counting goes on from frame 15: three paused frames lead to 18 and the resumed waiter runs
    // in 19. The sign shows that the result of the kill was kept through the pause.
    EXPECT_EQ(out, (Frames{-19}));
}

}  // namespace
}  // namespace Duskreach::Engine
