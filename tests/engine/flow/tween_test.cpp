/*
 * Plays single tweens and sequences in a hand-stepped World and checks the values set, the
 * callbacks run and what is still active. Most tweens are linear from 0 to 1, so a float shows
 * directly how far its piece has come. Pieces go into a sequence before either has played; from
 * then on World::Step advances the sequence, which moves its pieces and fires the callbacks it
 * passes. Kills are tried both between steps and from inside a callback or setter.
 */
#include "engine/flow/tween.h"

#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

const TweenSettings kLinear{.ease = Ease::Linear};

class TweenTest : public ::testing::Test {
protected:
    World world;

    static Tween Linear(float& v, float from, float to, float duration) {
        return Tweens::FromTo(from, to, duration, [&v](float x) { v = x; }, kLinear);
    }
    // The times (multiples of the step) at which things were noted.
    static std::vector<std::string> Steps(World& w, int count, float step, std::vector<std::string>& notes) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            w.Step(step);
            // Notes get the number of the step they came in, counted from 1, and are cleared
            // afterwards so that none is reported twice. With steps of 0.25, "2:at 0.3" means the
            // mark was crossed between 0.25 and 0.5.
            for (const std::string& n : notes) out.push_back(std::to_string(i + 1) + ":" + n);
            notes.clear();
        }
        return out;
    }
};

TEST_F(TweenTest, ASequencePlacesPiecesByAppendJoinInsertAndInterval) {
    float a = -1.f, b = -1.f, c = -1.f, d = -1.f;
    bool called = false;
    bool completed = false;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 0.f, 1.f, 1.f))        // 0 - 1
        .Join(Linear(b, 0.f, 10.f, 0.5f))      // 0 - 0.5
        .Append(Linear(c, 0.f, 1.f, 1.f))      // 1 - 2
        .Insert(0.5f, Linear(d, 0.f, 1.f, 0.5f))  // 0.5 - 1
        .AppendInterval(0.5f)
        .AppendCallback([&called] { called = true; });
    s.OnComplete([&completed] { completed = true; });
    EXPECT_FLOAT_EQ(s.duration(), 2.5f);

    struct Row {
        float a, b, c, d;
    };
    // Row i is the state at 0.25 * (i + 1) s. A piece doesn't write until the playhead has gone
    // past its start: at 0.5 s d is still -1, at 1 s so is c, and both first move one step later.
    // Finished pieces keep their end value.
    const Row rows[] = {
        {0.25f, 5.f, -1.f, -1.f},  {0.5f, 10.f, -1.f, -1.f}, {0.75f, 10.f, -1.f, 0.5f},
        {1.f, 10.f, -1.f, 1.f},    {1.f, 10.f, 0.25f, 1.f},  {1.f, 10.f, 0.5f, 1.f},
        {1.f, 10.f, 0.75f, 1.f},   {1.f, 10.f, 1.f, 1.f},    {1.f, 10.f, 1.f, 1.f},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        world.Step(0.25f);
        SCOPED_TRACE(0.25f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(a, rows[i].a);
        EXPECT_FLOAT_EQ(b, rows[i].b);
        EXPECT_FLOAT_EQ(c, rows[i].c);
        EXPECT_FLOAT_EQ(d, rows[i].d);
    }
    EXPECT_FALSE(called) << "the callback sits at the end of the interval";
    EXPECT_TRUE(s.active());
    world.Step(0.25f);
    EXPECT_TRUE(called);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, CallbacksFireOnceEachTimeThePlayheadCrossesThem) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<std::string> expected;
    };
    // The second loop covers steps 5 to 8. Restart is back at 0 when step 4 ends, which fires
    // start at once and the 0.3 mark again in step 6. Yoyo runs from 0.5 to 0.25 in step 7 and to
    // 0 in step 8, so the marks come in reverse order. The ninth step shows that nothing fires
    // after the end.
    const Case cases[] = {
        {"restart", LoopType::Restart, {"1:start", "2:at 0.3", "4:start", "6:at 0.3"}},
        {"yoyo", LoopType::Yoyo, {"1:start", "2:at 0.3", "7:at 0.3", "8:start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<std::string> notes;
        Sequence s = Tweens::CreateSequence({.loops = 2, .loopType = c.type});
        s.AppendInterval(1.f).InsertCallback(0.3f, [&notes] { notes.push_back("at 0.3"); });
        s.InsertCallback(0.f, [&notes] { notes.push_back("start"); });
        EXPECT_EQ(Steps(w, 9, 0.25f, notes), c.expected);
        EXPECT_FALSE(s.active());
    }
}

TEST_F(TweenTest, AYoyoSequencePlaysItsPiecesBackwards) {
    float v = -1.f;
    Sequence s = Tweens::CreateSequence({.loops = 2, .loopType = LoopType::Yoyo});
    s.AppendInterval(0.5f).Append(Linear(v, 0.f, 1.f, 1.f));
    // One loop is 1.5 s, or six steps: two of waiting, with v untouched at -1, and four of
    // movement. On the way back the piece reaches 0 at step 10, and the interval, now last, leaves
    // it there for steps 11 and 12.
    const float expected[] = {-1.f, -1.f, 0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.f, 0.f};
    for (float e : expected) {
        world.Step(0.25f);
        EXPECT_FLOAT_EQ(v, e);
    }
    EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, ARestartingSequenceRewindsItsPiecesToTheirStart) {
    float alpha = -1.f;
    Sequence s = Tweens::CreateSequence({.loops = 2});
    s.AppendInterval(0.5f).Append(Linear(alpha, 1.f, 0.f, 0.5f));
    // 0.9 s is 0.4 s into the 0.5 s piece: 1 - 0.8 = 0.2. The next step reaches 1.2 s, 0.2 s into
    // the second loop and still in the interval, so a piece that wasn't rewound would keep an old
    // value.
    world.StepFrames(3, 0.3f);
    EXPECT_NEAR(alpha, 0.2f, 1e-5f);
    world.Step(0.3f);
    EXPECT_FLOAT_EQ(alpha, 1.f) << "back at its start value while the second loop waits for it";
}

TEST_F(TweenTest, AFrameThatJumpsOverPiecesLeavesTheLastOneInCharge) {
    float scale = 1.f;
    std::vector<std::string> notes;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(scale, 1.f, 1.1f, 0.1f).OnComplete([&notes] { notes.push_back("up"); }));
    s.Append(Linear(scale, 1.1f, 1.f, 0.1f));
    // One step of 0.3 s passes both pieces, 0.2 s together. They write the same float, so they
    // must be finished in order: the other way round would leave 1.1.
    world.Step(0.3f);
    EXPECT_FLOAT_EQ(scale, 1.f);
    EXPECT_EQ(notes, (std::vector<std::string>{"up"})) << "a piece's own OnComplete fires as it is passed";
    EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    float stopped = -1.f, completed = -1.f, endless = -1.f, sequenced = -1.f;
    int completions = 0;
    auto count = [&completions] { ++completions; };
    Tween a = Linear(stopped, 0.f, 1.f, 2.f);
    a.OnComplete(count);
    Tween b = Linear(completed, 0.f, 1.f, 2.f);
    b.OnComplete(count);
    Tween c = Tweens::FromTo(0.f, 1.f, 1.f, [&endless](float x) { endless = x; }, {.ease = Ease::Linear, .loops = -1});
    c.OnComplete(count);
    std::vector<std::string> notes;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(sequenced, 0.f, 1.f, 2.f)).AppendCallback([&notes] { notes.push_back("end"); });
    s.OnComplete(count);
    world.StepFrames(5, 0.25f);  // 1.25 s: c is in its second loop

    // The results are checked before another step, so a kill from outside a frame acts at once.
    // Tween a stands at 1.25 / 2 = 0.625 and stays there; the three completions come from b, c and
    // s.
    a.Kill();
    b.Kill(true);
    c.Kill(true);
    s.Kill(true);
    EXPECT_FLOAT_EQ(stopped, 0.625f);
    EXPECT_FLOAT_EQ(completed, 1.f);
    EXPECT_FLOAT_EQ(endless, 1.f) << "an endless tween completes at the end of its loop";
    EXPECT_FLOAT_EQ(sequenced, 1.f);
    EXPECT_EQ(notes, (std::vector<std::string>{"end"})) << "callbacks on the way run";
    EXPECT_EQ(completions, 3);
    for (const Tween& t : {a, b, c, static_cast<Tween>(s)}) EXPECT_FALSE(t.active());
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(stopped, 0.625f);
    a.Kill(true);
    EXPECT_EQ(completions, 3) << "killing an ended tween does nothing";
}

TEST_F(TweenTest, PauseHoldsATween) {
    float v = -1.f;
    Tween t = Linear(v, 0.f, 1.f, 1.f);
    world.Step(0.25f);
    t.Pause();
    EXPECT_TRUE(t.paused());
    world.StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    // Time spent in pause isn't made up: three steps have passed since 0.25, yet v gains one
    // step's worth.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, ASequenceTakesOnlyFreshTweensBeforeItPlays) {
    Testing::LogCapture log;
    float v = -1.f, w = -1.f;
    Tween played = Linear(v, 0.f, 1.f, 1.f);
    world.Step(0.25f);
    Sequence s = Tweens::CreateSequence();
    s.Append(played);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only before it plays"));
    EXPECT_FLOAT_EQ(s.duration(), 0.f);
    Tween inner = Linear(w, 0.f, 1.f, 1.f);
    s.Append(inner);
    world.Step(0.25f);
    // Needed because the first warning, "only before it plays", also contains the text looked for
    // next and would satisfy that check by itself.
    log.Clear();
    s.Append(Linear(w, 5.f, 6.f, 1.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "before it plays"));
    // Once appended, a piece can't be killed alone: the call is refused with a warning and the
    // piece stays active, while killing s ends it too.
    inner.Kill();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ends with its sequence"));
    EXPECT_TRUE(inner.active());
    s.Kill();
    EXPECT_FALSE(inner.active());
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallbackStopsItSafely) {
    float v = -1.f;
    std::vector<std::string> notes;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(v, 0.f, 1.f, 1.f));
    s.InsertCallback(0.2f, [&notes, &s] {
        notes.push_back("kill");
        s.Kill();
    });
    s.InsertCallback(0.2f, [&notes] { notes.push_back("after"); });
    bool completed = false;
    s.OnComplete([&completed] { completed = true; });
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_FALSE(s.active());
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FALSE(completed);
    // The kill lands when the frame's advance returns; callbacks of that same advance still run.
    EXPECT_EQ(notes, (std::vector<std::string>{"kill", "after"}));
}

// A value tween's setter that kills a tween mid-frame: its own kill lands when the setter
// returns (stopped where it is, or completed), and a later tween it kills does not move again.
// The same holds for the last tween in the frame's pass, whose kill meets the pass's end, and
// for a small plain float setter as for one that is too big or not plain to be kept as bytes.
TEST_F(TweenTest, ASetterThatKillsATweenStopsItSafely) {
    struct Case {
        bool complete;
        float value;  // after the frame of the kill and one more
        int completions;
    };
    struct Scene {
        bool complete = false;
        float v = -1.f;
        Tween self, victim;
        void Set(float x) {
            v = x;
            // Lets the first step, 0.125, pass and kills at the second, 0.25. Completing sets the
            // end value through this same setter, so Set is entered again with 1 and repeats both
            // kills; the expected count of 1 means completion is still reported once.
            if (x < 0.2f) return;
            self.Kill(complete);
            victim.Kill();
        }
    };
    for (bool plain : {true, false}) {
        for (bool selfLast : {false, true}) {
            for (const Case& k : {Case{false, 0.25f, 0}, Case{true, 1.f, 1}}) {
                SCOPED_TRACE(k.complete ? "kill with completion" : "kill");
                SCOPED_TRACE(selfLast ? "the killer last" : "the killer first");
                SCOPED_TRACE(plain ? "a plain float setter" : "a general setter");
                World w;
                Scene scene;
                scene.complete = k.complete;
                float other = -1.f;
                int completions = 0;
                auto plainSetter = [s = &scene](float x) { s->Set(x); };
                auto generalSetter = [s = &scene, name = std::string("killer")](float x) { s->Set(x); };
                static_assert(TweenFloatSetter::kFits<decltype(plainSetter)>);
                static_assert(!TweenFloatSetter::kFits<decltype(generalSetter)>);
                // The order of creation decides who moves first. A victim made earlier has already
                // reached 0.25 when the kill comes; one made later is still at 0.125 and misses
                // its turn.
                if (selfLast) scene.victim = Linear(other, 0.f, 1.f, 1.f);
                scene.self = plain ? Tweens::FromTo(0.f, 1.f, 1.f, plainSetter, kLinear)
                                   : Tweens::FromTo(0.f, 1.f, 1.f, generalSetter, kLinear);
                scene.self.OnComplete([&completions] { ++completions; });
                if (!selfLast) scene.victim = Linear(other, 0.f, 1.f, 1.f);
                w.Step(0.125f);
                w.Step(0.125f);
                w.Step(0.125f);
                EXPECT_FALSE(scene.self.active());
                EXPECT_FALSE(scene.victim.active());
                EXPECT_FLOAT_EQ(scene.v, k.value);
                // Killed before its turn in that frame, or after it.
                EXPECT_FLOAT_EQ(other, selfLast ? 0.25f : 0.125f);
                EXPECT_EQ(completions, k.completions);
            }
        }
    }
}

}  // namespace
}  // namespace Duskreach::Engine
