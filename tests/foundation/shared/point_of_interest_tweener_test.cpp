/*
 * Builds markers from a template and steps the world in tenths of a second, comparing the marker's
 * position and scale with where a linear tween should be. The tweener reads its per-axis switches
 * and settings and drives the marker through one sequence, which the tests also query for being
 * active. Switching the marker off ends that sequence, and switching it on makes another.
 */
#include "foundation/shared/point_of_interest_tweener.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(PointOfInterestTweenerTest, BobsItsEnabledAxesForeverAndRestartsCleanWhenSwitchedOnAgain) {
    Engine::World world;
    // The recipe fills in the fields while the marker is being built, so they are set before the
    // first step. The y tween starts from the marker's own y, which is 0 here, while the scale
    // tween starts from its startValue.
    Engine::ObjectTemplate recipe{"Marker", [](Engine::Object& root) {
        auto& tweener = root.AddComponent<PointOfInterestTweener>();
        tweener.yPosTween = true;
        tweener.yPosTweenSettings = {.startFromCurrent = true, .endValue = 1.f, .duration = 1.f, .ease = Engine::Ease::Linear};
        tweener.xScaleTween = true;
        tweener.xScaleTweenSettings = {.startFromCurrent = false, .startValue = 1.f, .endValue = 2.f, .duration = 1.f,
                                       .ease = Engine::Ease::Linear};
    }};
    Engine::Object& marker = world.Instantiate(recipe);
    auto* tweener = marker.GetComponent<PointOfInterestTweener>();
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(marker.localScale().x, 1.5f, 1e-4f);
    // This makes 1.5 s in total: the value reached 1 after 1 s and has come back by 0.5 since.
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 0.5f, 1e-4f) << "on the way back (yoyo)";
    EXPECT_TRUE(tweener->sequence().active()) << "it never ends";

    marker.SetActive(false);
    // The handle is copied so that the sequence made after switching on can be told from this one;
    // a resumed sequence would compare equal.
    const Engine::Sequence old = tweener->sequence();
    EXPECT_FALSE(old.active());
    EXPECT_NEAR(marker.position().y, 0.5f, 1e-4f) << "stopped where it was";
    marker.SetActive(true);
    EXPECT_TRUE(tweener->sequence().active());
    EXPECT_FALSE(tweener->sequence() == old);
}

// The end delay holds the value at its end before the yoyo turns back.
TEST(PointOfInterestTweenerTest, TheEndDelayHoldsTheEndValueBeforeTurningBack) {
    Engine::World world;
    Engine::ObjectTemplate recipe{"Marker", [](Engine::Object& root) {
        auto& tweener = root.AddComponent<PointOfInterestTweener>();
        tweener.yPosTween = true;
        tweener.yPosTweenSettings = {.startFromCurrent = false, .startValue = 0.f, .endValue = 1.f, .duration = 1.f,
                                     .ease = Engine::Ease::Linear, .endDelay = 0.5f};
    }};
    Engine::Object& marker = world.Instantiate(recipe);
    // One pass lasts 1.5 s: 1 s of movement and 0.5 s of delay. The 12 steps end at 1.2 s, inside
    // the delay.
    for (int i = 0; i < 12; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 1.f, 1e-4f) << "held at the end 0.2 s after it";
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 1.f, 1e-4f) << "still held at the end of the delay";
    // The way back plays the pass in reverse, so its delay comes first and holds the value from
    // 1.5 s to 2 s. The next five steps reach 2.5 s, halfway down.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 1.f, 1e-4f) << "the way back begins with the delay too (yoyo)";
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 0.5f, 1e-4f) << "then returns";
}

}  // namespace
}  // namespace Duskreach::Foundation
