/*
 * Builds a small controller from JSON, attaches it to an object and steps the world in exact
 * eighths of a second to see which events fire and which state results. A frame first advances the
 * clip and fires the events its time passes, then checks the transitions, so a new state's events
 * begin on the following frame. Events are recorded with their frame number, which makes timing
 * and repeats visible. The last tests give the JSON reader broken or oversized values and check
 * what is dropped, what is defaulted and what is logged.
 */
#include "engine/animation/animator.h"

#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Builds a fresh controller per call. The clips are chosen for their edges: a looping event in
// mid-clip, one at time 0, one in a clip that plays once, and an end state that holds. The Any
// transitions are driven by phase, equal to 1 for Attack and above 8 for Destroyed.
std::shared_ptr<AnimatorController> EnemyController() {
    return AnimatorControllerFromJson(nlohmann::json::parse(R"({
        "name": "Enemy", "defaultState": "Idle",
        "parameters": [{"name": "isMoving", "type": "bool"}, {"name": "phase", "type": "int"}],
        "states": [
            {"name": "Idle", "clip": {"length": 1.0, "loop": true, "events": [{"time": 0.3, "function": "AnimEvent_Blink"}]}},
            {"name": "Move", "clip": {"length": 0.5, "loop": true, "events": [{"time": 0.0, "function": "AnimEvent_PlayStepsSE"}]}},
            {"name": "Attack", "clip": {"length": 0.5, "loop": false,
                                        "events": [{"time": 0.25, "function": "AnimEvent_ActionPerformed", "int": 7}]}},
            {"name": "Destroyed", "clip": {"length": 1.0, "loop": false}}
        ],
        "transitions": [
            {"from": "Idle", "to": "Move", "conditions": [{"parameter": "isMoving", "mode": "if"}]},
            {"from": "Move", "to": "Idle", "conditions": [{"parameter": "isMoving", "mode": "ifNot"}]},
            {"from": "Any", "to": "Attack", "conditions": [{"parameter": "phase", "mode": "equals", "threshold": 1}]},
            {"from": "Attack", "to": "Idle", "exitTime": 1.0},
            {"from": "Any", "to": "Destroyed", "conditions": [{"parameter": "phase", "mode": "greater", "threshold": 8}]}
        ]})"));
}

// One object with an animator and an event receiver. The three event functions in the controller
// have a handler here, so the only missing receiver in these tests is on the object made for that
// purpose.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Object& o = world.CreateObject("slime");
        animator = &o.AddComponent<Animator>(EnemyController());
        AnimationEvents& events = o.AddComponent<AnimationEvents>();
        for (const char* name : {"AnimEvent_Blink", "AnimEvent_PlayStepsSE", "AnimEvent_ActionPerformed"})
            events.On(name, [this](const AnimationEvent& e) {
                // Stores frame and function together, as in "3:AnimEvent_Blink", so one comparison
                // checks order, timing and that nothing extra fired.
                heard.push_back(std::to_string(world.clock().frameCount) + ":" + e.functionName);
            });
    }
    // Frames of 1/8 s: exact in binary, so clip times land where they should.
    void Frames(int n) { world.StepFrames(n, 0.125f); }

    World world;
    Animator* animator = nullptr;
    std::vector<std::string> heard;
};

TEST_F(AnimatorTest, EventFiresOnTheFrameItsClipTimePassesAndOncePerLoop) {
    Frames(2);  // 0.25 s
    EXPECT_TRUE(heard.empty());
    Frames(1);  // 0.375 s passes 0.3
    EXPECT_EQ(heard, (std::vector<std::string>{"3:AnimEvent_Blink"}));
    Frames(8);  // 1.375 s: the second loop passes 1.3 on frame 11
    EXPECT_EQ(heard, (std::vector<std::string>{"3:AnimEvent_Blink", "11:AnimEvent_Blink"}));
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTheNewStatesEventsStartAtZero) {
    int moving = Animator::StringToHash("isMoving");
    animator->SetBool(moving, true);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Move"));
    EXPECT_TRUE(heard.empty()) << "the switch happens after this frame's events";
    // Move's event sits at time 0 and fires on the first frame spent in Move, so the start of a
    // clip counts as passed.
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"2:AnimEvent_PlayStepsSE"}));
    animator->SetInteger("phase", 1);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    // Cleared once Attack is running; at 1, the Any transition would still match when Attack ends
    // and start it again.
    animator->SetInteger("phase", 0);
    Frames(2);
    // Attack began at the end of frame 3, so its clip reaches 0.125 s on frame 4 and exactly 0.25
    // s on frame 5. Reaching the event time is enough to fire it.
    EXPECT_EQ(heard.back(), "5:AnimEvent_ActionPerformed");
    // Frame 7 brings Attack to 0.5 s, its exit time. The step to Idle and the one on to Move both
    // happen in that frame, as isMoving is still true.
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Move")) << "exit time, then Idle, then still moving";
    // 9 is greater than the threshold of 8 and not equal to 1, so just one of the Any transitions
    // matches.
    animator->SetInteger("phase", 9);
    Frames(1);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Destroyed"));
    // A state answers to its short name and to its path with the layer in front.
    EXPECT_TRUE(info.IsName("Base Layer.Destroyed"));
    // 2.5 s on a clip of 1 s; the time stops at the end instead of wrapping or running on.
    Frames(20);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, ReplayingTheCurrentStateAtANormalisedTimeReplaysItsEventsFromThere) {
    Frames(3);
    ASSERT_EQ(heard.size(), 1u);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // The clip is 1 s long, so the normalised 0.25 is also 0.25 s. The hash from the state info
    // and, further down, a plain name both select the state.
    animator->Play(info.fullPathHash, 0, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    Frames(1);
    EXPECT_EQ(heard.size(), 2u) << "0.25 s to 0.375 s passes the event again";
    animator->Play("Idle", 0, 0.3f);
    Frames(1);
    EXPECT_EQ(heard.size(), 3u) << "an event exactly at the start time fires";
}

TEST_F(AnimatorTest, SpeedZeroHoldsAndANewControllerStartsAfresh) {
    // With speed 0 the frames still run, 1.25 s of them, but clip time stays at 0 and does not
    // reach the event at 0.3 s.
    animator->SetSpeed(0.f);
    Frames(10);
    EXPECT_TRUE(heard.empty());
    animator->SetSpeed(2.f);
    Frames(2);  // 0.5 s of clip time
    // Two frames at double speed are 2 x 2 x 0.125 = 0.5 s, which passes 0.3 once.
    EXPECT_EQ(heard.size(), 1u);
    animator->SetBool("isMoving", true);
    animator->SetController(EnemyController());
    // Parameter values belong to the controller in use; replacing it puts isMoving back to its
    // default.
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetController(nullptr);
    // Stepping with no controller must be harmless.
    Frames(1);
    EXPECT_FALSE(animator->hasController());
}

TEST_F(AnimatorTest, MistakesAreLoggedOnceAndChangeNothing) {
    Testing::LogCapture log;
    animator->SetBool("faceS", true);
    animator->SetBool("faceS", true);
    animator->SetInteger("isMoving", 3);  // a bool, not an int
    animator->Play("Fly");
    // Two messages from three calls: the repeated unknown name is logged once, and setting a bool
    // as an int is treated like a parameter that is not there.
    EXPECT_EQ(log.Count("does not have"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Fly'"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    Object& mute = world.CreateObject("mute");
    mute.AddComponent<Animator>(EnemyController());
    // 1.5 s passes the blink at 0.3 s and again at 1.3 s on the object without a receiver, yet the
    // complaint comes once.
    Frames(12);
    EXPECT_EQ(log.Count("has no receiver"), 1);
}

TEST(AnimatorControllerTest, BrokenEntriesAreSkippedAndLogged) {
    Testing::LogCapture log;
    auto c = AnimatorControllerFromJson(nlohmann::json::parse(R"({
        "name": "Broken", "defaultState": "Nowhere",
        "parameters": [{"name": "speed", "type": "float"}, {"name": "open", "type": "bool"}],
        "states": [{"name": "Closed"}, {"name": "Open", "clip": {"length": -1}}],
        "transitions": [{"from": "Closed", "to": "Ajar"},
                        {"from": "Closed", "to": "Open", "conditions": [{"parameter": "open", "mode": "sometimes"}]},
                        {"from": "Closed", "to": "Open", "conditions": [{"parameter": "open"}]}]})"));
    // Of the two parameters the float one is dropped, as its type is not accepted.
    EXPECT_EQ(c->parameters.size(), 1u);
    // The first transition leads to an unknown state and the second has an unknown mode. The last
    // names no mode at all, which is allowed, so it stays.
    EXPECT_EQ(c->transitions.size(), 1u);
    // A negative length is replaced by 1 s and the state itself is kept, so state indices do not
    // shift.
    EXPECT_FLOAT_EQ(c->states[1].clip->length, 1.f);
    // An unknown default state falls back to the first one.
    EXPECT_EQ(c->defaultStateIndex(), 0);
    EXPECT_EQ(log.Count("Broken"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "length of -1"));
}

// Whole numbers an int cannot hold are logged and the field keeps its default; the rest reads.
TEST(AnimatorControllerTest, NumbersOutsideAnIntAreLoggedAndDefaulted) {
    Testing::LogCapture log;
    auto c = AnimatorControllerFromJson(nlohmann::json::parse(R"({
        "name": "Huge",
        "parameters": [{"name": "phase", "type": "int", "default": 1e10}, {"name": "step", "type": "int", "default": 3.0}],
        "states": [{"name": "Idle", "clip": {"events": [{"function": "Hit", "int": -1e300},
                                                         {"function": "Hit", "int": 18446744073709551615}]}},
                   {"name": "Run"}],
        "transitions": [{"from": "Idle", "to": "Run",
                         "conditions": [{"parameter": "phase", "mode": "equals", "threshold": 2147483648}]}]})"));
    ASSERT_EQ(c->parameters.size(), 2u);
    EXPECT_EQ(c->parameters[0].defaultValue, 0);
    // Written as 3.0, but a whole number that fits, so it is accepted.
    EXPECT_EQ(c->parameters[1].defaultValue, 3);
    ASSERT_EQ(c->states[0].clip->events.size(), 2u);
    EXPECT_EQ(c->states[0].clip->events[0].intParameter, 0);
    // 18446744073709551615 is 2^64 - 1; plain narrowing would turn it into -1, so the 0 shows that
    // the range is checked first.
    EXPECT_EQ(c->states[0].clip->events[1].intParameter, 0);
    ASSERT_EQ(c->transitions.size(), 1u);
    // 2147483648 is one more than the largest int, the tightest case on the upper side.
    EXPECT_EQ(c->transitions[0].conditions.at(0).threshold, 0);
    // One message for each value too large or too small: the parameter default, the two event
    // numbers and the threshold.
    EXPECT_EQ(log.Count("out of range"), 4);
}

}  // namespace
}  // namespace Duskreach::Engine
