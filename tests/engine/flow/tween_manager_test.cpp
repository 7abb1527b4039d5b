/*
 * Steps a World by hand and compares the floats that tween setters receive with values worked out
 * from ease, delay, loops and clock. A test makes tweens through Tweens, which takes no world
 * argument; World::Step then moves them, and their setters write into variables the test reads
 * afterwards. Steps such as 0.25 s are exact in binary, so a 1 s tween ends on the fourth step
 * without rounding. Some tests also change the set of tweens from inside a setter, tie a tween to
 * an object, or let routines wait for one.
 */
#include "engine/flow/tween_manager.h"

#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

class TweenManagerTest : public ::testing::Test {
protected:
    World world;
    TweenManager& tweens = world.GetService<TweenManager>();

    // The setter keeps a reference, not a copy, so the float must stay where it is for as long as
    // the tween can still move. Vectors whose elements are passed in are therefore sized before
    // the first tween is made.
    static auto Into(float& v) {
        return [&v](float x) { v = x; };
    }
};

TEST_F(TweenManagerTest, ValuesAtChosenTimesForEachEase) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutQuart, Ease::Default}) {
        SCOPED_TRACE(static_cast<int>(ease));
        float v = -1.f;
        Tween t = Tweens::FromTo(2.f, 6.f, 1.f, Into(v), {.ease = ease});
        for (float at : {0.25f, 0.5f, 0.75f}) {
            world.Step(0.25f);
            EXPECT_NEAR(v, 2.f + 4.f * Evaluate(ease, at), 1e-5f) << "at " << at;
            EXPECT_TRUE(t.active());
        }
        world.Step(0.25f);
        EXPECT_FLOAT_EQ(v, 6.f);
        EXPECT_FALSE(t.active());
    }
}

class MakesTweenInTick : public Component {
public:
    float value = -1.f;
    std::int64_t endFrame = -1;

protected:
    void Tick() override {
        // Limits the component to a single tween. The test has already stepped through frame 1
        // when it adds the object, so this is the object's first frame.
        if (Time::frameCount() != 2) return;
        Tweens::FromTo(0.f, 1.f, 0.1f, [this](float x) { value = x; }, {.ease = Ease::Linear}).OnComplete([this] {
            endFrame = Time::frameCount();
        });
    }
};

TEST_F(TweenManagerTest, ATweenFirstMovesInTheFrameAfterItWasMade) {
    float v = -1.f;
    Tweens::FromTo(0.f, 1.f, 1.f, Into(v), {.ease = Ease::Linear});
    EXPECT_EQ(v, -1.f) << "nothing is set at creation";
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);

    auto& c = world.CreateObject("o").AddComponent<MakesTweenInTick>();
    world.StepFrames(2, 0.02f);  // frames 2 and 3
    EXPECT_NEAR(c.value, 0.2f, 1e-5f) << "made in frame 2, moved once, in frame 3";
    // Ten frames are more than needed: the tween moves in frames 3, 4, 5, 6 and 7, and five times
    // 0.02 s makes its 0.1 s.
    world.StepFrames(10, 0.02f);
    EXPECT_EQ(c.endFrame, 7) << "0.1 s at 0.02 s frames ends on the fifth frame after";
}

TEST_F(TweenManagerTest, ADelayHoldsTheTweenAndTheStartValueIsReadWhenItStarts) {
    float source = 5.f;
    float v = -1.f;
    Tweens::To([&source] { return source; }, Into(v), 10.f, 1.f, {.ease = Ease::Linear, .delay = 0.5f});
    world.Step(0.25f);
    // Changed while the delay still runs, at 0.25 s of 0.5 s. A start value read at creation would
    // give 5 + 5 * 0.25 = 6.25 below; read when the tween starts, it gives 6 + 4 * 0.25 = 7.
    source = 6.f;
    world.Step(0.2f);
    EXPECT_EQ(v, -1.f);
    world.Step(0.3f);  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(v, 6.f + 4.f * 0.25f);
}

TEST_F(TweenManagerTest, LoopsRestartYoyoAndAddUp) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> expected;  // every 0.25 s of a 1 s tween from 0 to 1
        bool activeAtEnd;
    };
    // A time that falls exactly on a loop's end belongs to the next loop if there is one: restart
    // shows 0 at step 4, not 1, and shows 1 at step 8, where no loop follows. Yoyo has the same
    // value on both sides of the turn. Incremental adds the full distance per loop, so step 5 is 1
    // + 0.25.
    const Case cases[] = {
        {"restart", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.f, 0.25f, 0.5f, 0.75f, 1.f}, false},
        {"yoyo", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f}, false},
        {"yoyo, odd count ends at the end", 3, LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f, 0.5f, 0.75f, 1.f}, false},
        {"incremental", 2, LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1.f, 1.25f, 1.5f, 1.75f, 2.f}, false},
        {"endless yoyo", -1, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        float v = -1.f;
        int completions = 0;
        Tween t = Tweens::FromTo(0.f, 1.f, 1.f, Into(v), {.ease = Ease::Linear, .loops = c.loops, .loopType = c.type});
        t.OnComplete([&completions] { ++completions; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            w.Step(0.25f);
            seen.push_back(v);
        }
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-5f) << "step " << i;
        EXPECT_EQ(t.active(), c.activeAtEnd);
        EXPECT_EQ(completions, c.activeAtEnd ? 0 : 1);
    }
}

// A running tween's frames mostly take a shortcut; one paused and played again before every
// frame goes the long way each time. Both must give the same floats, bit for bit, through every
// curve, loop type and clock, over enough loops that yoyo parities differ from tween to tween;
// and a float through a small plain setter the same as through a general one.
TEST_F(TweenManagerTest, TheShortcutAndTheLongWayGiveTheSameValues) {
    const Ease eases[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutQuart};
    const LoopType types[] = {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental};
    struct Pair {
        Vec2 quick{-1.f, -1.f}, slow{-1.f, -1.f};
        Tween slowTween;
        float quickFloat = -1.f, slowFloat = -1.f, generalFloat = -1.f;
        Tween slowFloatTween;
    };
    // Sized once for 6 eases, 3 loop types and 2 clocks, 36 pairs. The setters hold references
    // into the elements, so growing the vector later would leave them pointing at freed memory.
    std::vector<Pair> pairs(std::size(eases) * std::size(types) * 2);
    std::size_t n = 0;
    for (Ease ease : eases)
        for (LoopType type : types)
            for (bool unscaled : {false, true}) {
                Pair& p = pairs[n];
                // Durations run from 0.13 s to 2.58 s, 0.07 s apart, so the tweens reach their
                // loop ends in different frames, and forward and backward yoyo loops are under way
                // at the same time.
                const float duration = 0.13f + 0.07f * static_cast<float>(n);
                const TweenSettings s{.ease = ease, .loops = -1, .loopType = type, .unscaled = unscaled};
                Tweens::FromTo(Vec2{0.3f, -2.f}, Vec2{1.7f, 5.f}, duration, [&p](Vec2 v) { p.quick = v; }, s);
                p.slowTween = Tweens::FromTo(Vec2{0.3f, -2.f}, Vec2{1.7f, 5.f}, duration, [&p](Vec2 v) { p.slow = v; }, s);
                Tweens::FromTo(-2.f, 5.f, duration, Into(p.quickFloat), s);
                p.slowFloatTween = Tweens::FromTo(-2.f, 5.f, duration, Into(p.slowFloat), s);
                // The captured string makes this callable own something, so it can't be kept as
                // bytes. The assert below matters: if it did fit, the third float would take the
                // same path as the first and comparing them would prove nothing.
                auto general = [&p, name = std::string("general")](float x) { p.generalFloat = x; };
                static_assert(!TweenFloatSetter::kFits<decltype(general)>);
                Tweens::FromTo(-2.f, 5.f, duration, general, s);
                ++n;
            }
    // With a scale of 1 both clocks would advance alike, and a shortcut that read the wrong one
    // would go unnoticed.
    world.clock().timeScale = 0.75f;
    for (int frame = 0; frame < 600; ++frame) {
        for (Pair& p : pairs) {
            for (const Tween& t : {p.slowTween, p.slowFloatTween}) {
                t.Pause();
                t.Play();
            }
        }
        // Uneven frames, 0.0213 s for one in three and 0.017 s otherwise, vary where in a frame a
        // loop ends. The 600 frames make about 11.06 s, some 8.3 s on the scaled clock, so even
        // the slowest tween gets through three loops.
        world.Step(frame % 3 ? 0.017f : 0.0213f);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            // Comparing bits is stricter than comparing floats, where 0 and -0 count as equal.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(p.quick), std::bit_cast<std::uint64_t>(p.slow))
                << "tween " << i << ", frame " << frame;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(p.quickFloat), std::bit_cast<std::uint32_t>(p.slowFloat))
                << "float tween " << i << ", frame " << frame;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(p.quickFloat), std::bit_cast<std::uint32_t>(p.generalFloat))
                << "float tween " << i << ", frame " << frame;
        }
    }
}

TEST_F(TweenManagerTest, TimeScaleZeroHoldsScaledTweensOnly) {
    float scaled = -1.f;
    float unscaled = -1.f;
    Tweens::FromTo(0.f, 1.f, 1.f, Into(scaled), {.ease = Ease::Linear});
    Tweens::FromTo(0.f, 1.f, 1.f, Into(unscaled), {.ease = Ease::Linear, .unscaled = true});
    world.Step(0.25f);
    world.clock().timeScale = 0.f;
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // At double scale 0.125 s counts as 0.25 s for the scaled tween, taking it from 0.25 to 0.5,
    // while the other gains its plain 0.125. Nothing is caught up from the step at scale zero.
    world.clock().timeScale = 2.f;
    world.Step(0.125f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.625f);
}

TEST_F(TweenManagerTest, PastItsCapacityThePoolWarnsAndGrows) {
    Testing::LogCapture log;
    std::vector<float> values(TweenManager::kCapacity + 1, -1.f);
    for (std::size_t i = 0; i < TweenManager::kCapacity; ++i) Tweens::FromTo(0.f, 1.f, 1.f, Into(values[i]));
    EXPECT_FALSE(log.Contains("tween pool grows"));
    Tweens::FromTo(0.f, 1.f, 1.f, Into(values.back()), {.ease = Ease::Linear});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tween pool grows"));
    EXPECT_EQ(tweens.liveCount(), TweenManager::kCapacity + 1);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(values.back(), 0.25f);
    tweens.KillAll();
    EXPECT_EQ(tweens.liveCount(), 0u);
}

// One pass with a setter that kills a later tween, pauses another and makes so many new ones
// that the update list moves: every other tween, before and after it in the list, takes the
// same values frame for frame as in a pass without it. The setter goes on after the move, a
// small plain float setter as well as a general one.
TEST_F(TweenManagerTest, ASetterThatChangesTheListMidPassLeavesTheOtherTweensOnTheirCourse) {
    constexpr int kFrames = 40;
    constexpr int kMade = 4000;  // past the pool and the list's room
    constexpr int kChangeOnCall = 4;
    struct Run {
        std::vector<std::vector<float>> others;  // per frame
        std::vector<float> victim, paused, made, changer;
        int changedIn = -1;  // the frame of the change
    };
    struct Changer {
        bool change = false;
        int calls = 0;
        int frame = 0;
        int changedIn = -1;
        float last = -1.f;
        Tween victim, paused;
        std::vector<float> made = std::vector<float>(kMade, -1.f);
        void Change() {
            // Without change the calls aren't even counted. With it the fourth call acts and later
            // ones return here, so the change happens once.
            if (!change || ++calls != kChangeOnCall) return;
            changedIn = frame;
            victim.Kill();
            paused.Pause();
            for (float& m : made) Tweens::FromTo(0.f, 1.f, 0.5f, Into(m), {.ease = Ease::Linear});
        }
    };
    auto play = [](bool change, bool plain) {
        Testing::LogCapture log;  // the pool warns as it grows
        World w;
        Run run;
        float loop = -1.f, victim = -1.f, paused = -1.f, delayed = -1.f;
        Vec2 restart{-1.f, -1.f};
        Color incremental;
        Changer changer;
        changer.change = change;
        // Creation order is the order in the update list. Two tweens stand before the changer and
        // four after it; victim and paused must be among the latter, or they would already have
        // moved in the frame of the change.
        Tweens::FromTo(0.f, 1.f, 0.7f, Into(loop), {.ease = Ease::Linear, .loops = -1, .loopType = LoopType::Yoyo});
        Tweens::FromTo(Vec2{0.f, 1.f}, Vec2{2.f, -1.f}, 0.45f, [&](Vec2 v) { restart = v; },
                       {.ease = Ease::InOutQuad, .loops = 3});
        if (plain)
            Tweens::FromTo(0.f, 1.f, 1.f, [c = &changer](float x) {
                c->Change();
                // Reads the capture again after Change has made the list move, so a setter still
                // run from its old place would read c from storage that is gone.
                c->last = x;
            });
        else
            Tweens::FromTo(0.f, 1.f, 1.f, [&changer, name = std::string("changer")](float x) {
                changer.Change();
                changer.last = x;
            });
        Tweens::FromTo(Color{0.f, 0.2f, 0.4f, 1.f}, Color{1.f, 0.f, 0.5f, 0.f}, 0.3f, [&](Color c) { incremental = c; },
                       {.ease = Ease::OutQuart, .loops = -1, .loopType = LoopType::Incremental, .unscaled = true});
        changer.victim = Tweens::FromTo(0.f, 1.f, 1.f, Into(victim), {.ease = Ease::Linear});
        changer.paused = Tweens::FromTo(0.f, 1.f, 1.f, Into(paused), {.ease = Ease::InQuad});
        Tweens::FromTo(1.f, 3.f, 0.25f, Into(delayed), {.ease = Ease::InCubic, .loops = 2, .loopType = LoopType::Yoyo, .delay = 0.1f});
        for (int& frame = changer.frame; frame < kFrames; ++frame) {
            w.Step(frame % 2 ? 0.021f : 0.016f);
            run.others.push_back({loop, restart.x, restart.y, incremental.r, incremental.g, incremental.b, incremental.a, delayed});
            run.victim.push_back(victim);
            run.paused.push_back(paused);
            run.made.push_back(changer.made.back());
            run.changer.push_back(changer.last);
        }
        run.changedIn = changer.changedIn;
        return run;
    };
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "a plain float setter" : "a general setter");
        const Run quiet = play(false, plain);
        const Run changed = play(true, plain);
        const int at = changed.changedIn;
        // Frame at - 1 is read below, so the change may not fall in frame 0. With one call a
        // frame, the fourth comes in frame 3, counted from 0.
        ASSERT_GT(at, 0);
        EXPECT_EQ(changed.changer, quiet.changer);
        for (int f = 0; f < kFrames; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(changed.others[f], quiet.others[f]);
            if (f < at) {
                EXPECT_EQ(changed.victim[f], quiet.victim[f]);
                EXPECT_EQ(changed.paused[f], quiet.paused[f]);
            } else {
                EXPECT_EQ(changed.victim[f], quiet.victim[at - 1]) << "killed before its turn in that frame";
                EXPECT_EQ(changed.paused[f], quiet.paused[at - 1]) << "paused before its turn in that frame";
            }
            // Made in the middle of a pass, the new tweens must not join that same pass: they keep
            // -1 through the frame of the change.
            if (f <= at) {
                EXPECT_EQ(changed.made[f], -1.f);
            }
        }
        EXPECT_GT(changed.made[at + 1], 0.f) << "the new tweens move from the next frame";
    }
}

TEST_F(TweenManagerTest, AnOwnedTweenDiesWithItsOwnerWithoutCompleting) {
    Object& o = world.CreateObject("o");
    float v = -1.f;
    bool completed = false;
    Tween t = Tweens::FromTo(0.f, 1.f, 1.f, Into(v), {.owner = &o});
    t.OnComplete([&completed] { completed = true; });
    world.Step(0.25f);
    float before = v;
    world.Destroy(o);
    world.Step(0.25f);  // the tween still moves in the frame the object is doomed
    EXPECT_FALSE(t.active());
    float last = v;
    world.Step(0.25f);
    EXPECT_EQ(v, last);
    EXPECT_GT(last, before);
    EXPECT_FALSE(completed);
}

// Notes how the tween ended: co_await yields true for a completed tween and false for a killed
// one. The suspended routine holds result and frame as references, so the caller's variables must
// live until it has resumed.
Routine AwaitTween(Tween t, int& result, std::int64_t& frame) {
    result = (co_await t) ? 1 : 0;
    frame = Time::frameCount();
}

TEST_F(TweenManagerTest, RoutinesAwaitATweenToItsEnd) {
    RoutineScheduler& routines = world.GetService<RoutineScheduler>();
    float v = 0.f;
    int done = -1, killed = -1, completedByKill = -1;
    std::int64_t doneAt = -1, killedAt = -1, completedAt = -1;
    Tween a = Tweens::FromTo(0.f, 1.f, 0.1f, Into(v));
    Tween b = Tweens::FromTo(0.f, 1.f, 1.f, Into(v));
    Tween c = Tweens::FromTo(0.f, 1.f, 1.f, Into(v));
    routines.Start(AwaitTween(a, done, doneAt));
    routines.Start(AwaitTween(b, killed, killedAt));
    routines.Start(AwaitTween(c, completedByKill, completedAt));
    // Ends after frame 2, so both kills fall between frames and their routines resume in frame 3.
    // Tween a was made before frame 1 and needs five frames of 0.02 s, which gives frame 5.
    world.StepFrames(2, 0.02f);
    b.Kill();
    c.Kill(true);
    world.StepFrames(5, 0.02f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneAt, 5) << "resumes in the frame the tween ends";
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(killedAt, 3);
    EXPECT_EQ(completedByKill, 1);
    EXPECT_EQ(completedAt, 3);
}

}  // namespace
}  // namespace Duskreach::Engine
