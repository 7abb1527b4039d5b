/*
 * Checks the action and reaction chains: their cap, modifiers, time windows, lapse and reset. The
 * fixture records each count announced through the static events, so the tests can compare what
 * listeners hear with what the manager reports. Time moves only when a test steps the world.
 */
#include "combat/action_chain_manager.h"

#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;

class ActionChainManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        listening += GameStaticEvents::OnActionChained.Subscribe([this](int n) { actions.push_back(n); });
        listening += GameStaticEvents::OnReactionChained.Subscribe([this](int n) { reactions.push_back(n); });
    }
    void TearDown() override {
        // The events are static and outlive the fixture, and the handlers capture this, so they
        // must be disconnected before it is destroyed.
        listening.Clear();
    }

    Engine::World world;
    // Declared after world because its initializer creates the manager there.
    ActionChainManager& chains =
        world.CreateObject("Chains").AddComponent<ActionChainManager>(ActionChainSettings{.actionChainTimer = 1.f, .reactionChainTimer = 10.f});
    std::vector<int> actions, reactions;
    Engine::Connections listening;
};

// An action stack adds 0.01 and a reaction stack 0.025: at 99 that is 1.99 and 3.475. The total
// modifier is their product, about 6.92, not their sum.
TEST_F(ActionChainManagerTest, StacksStopAt99) {
    for (int i = 0; i < 120; ++i) chains.ActionChained(1);
    EXPECT_EQ(chains.GetActionChainStacks(), 99);
    EXPECT_FLOAT_EQ(chains.GetActionChainModifier(), 1.99f);
    EXPECT_EQ(actions.back(), 99);
    for (int i = 0; i < 120; ++i) chains.ReactionChained(1);
    EXPECT_FLOAT_EQ(chains.GetReactionChainModifier(), 1.f + 0.025f * 99.f);
    EXPECT_FLOAT_EQ(chains.GetChainModifier(), 1.99f * (1.f + 0.025f * 99.f));
}

// Each stack takes 0.25 seconds off the 10 second window: 10 stacks leave 7.5. At 25 stacks the
// formula would give 3.75, so the floor of 4 applies.
TEST_F(ActionChainManagerTest, ReactionWindowShortensWithTheChainDownTo4Seconds) {
    for (int i = 0; i < 10; ++i) chains.ReactionChained(1);
    EXPECT_FLOAT_EQ(chains.GetCurrentReactionChainTimer(), 7.5f);
    for (int i = 0; i < 15; ++i) chains.ReactionChained(1);
    EXPECT_FLOAT_EQ(chains.GetCurrentReactionChainTimer(), 4.f);
    chains.ActionChained(5);
    EXPECT_FLOAT_EQ(chains.GetCurrentActionChainTimer(), 1.f) << "the action window does not depend on the count";
}

TEST_F(ActionChainManagerTest, ChainLapsesOnceOnTheFrameAfterItsTimerRanOut) {
    world.Step(0.1f);  // the manager starts
    chains.ActionChained(3);
    // Drops the announcement of 3, so that the list afterwards holds only what the lapse sends: a
    // single 0.
    actions.clear();
    world.StepFrames(10, 0.1f);  // the timer reaches 0 (or just below) on the 10th frame
    EXPECT_EQ(chains.GetActionChainStacks(), 3);
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(chains.GetActionChainStacks(), 0);
    EXPECT_EQ(actions, std::vector<int>{0});
    EXPECT_TRUE(reactions.empty()) << "an empty chain never lapses";
}

TEST_F(ActionChainManagerTest, PausedGameKeepsTheChain) {
    world.Step(0.1f);
    chains.ActionChained(1);
    world.clock().timeScale = 0.f;
    // Fifty frames of 0.1 seconds would outlast the 1 second window five times over if the timer
    // ignored the time scale.
    world.StepFrames(50, 0.1f);
    EXPECT_EQ(chains.GetActionChainStacks(), 1);
}

TEST_F(ActionChainManagerTest, ResetsAnnounceZeroAndKeepTheTimer) {
    chains.ReactionChained(4);
    const float timer = chains.GetCurrentReactionChainTimer();
    chains.ResetReactionChainStacks();
    EXPECT_EQ(reactions.back(), 0);
    EXPECT_FLOAT_EQ(chains.GetCurrentReactionChainTimer(), timer);
    EXPECT_EQ(ActionChainManager::Instance(), &chains);
}

}  // namespace
}  // namespace Duskreach::Combat
