/*
 * Instantiates a marker whose tweener moves y and the x scale back and forth, then switches it off
 * and on. The tween settings are filled in by the recipe, and the marker's state is read after
 * fixed steps of 0.1 s.
 */
#include "foundation/point_of_interest_tweener.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(PointOfInterestTweenerTest, BobsItsEnabledAxesForeverAndRestartsCleanWhenSwitchedOnAgain) {
    Engine::World world;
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
    // 1.5 s in all: y reached 1 at 1 s and has been coming back for 0.5 s, so it is 0.5 again.
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_NEAR(marker.position().y, 0.5f, 1e-4f) << "on the way back (yoyo)";
    EXPECT_TRUE(tweener->sequence().active()) << "it never ends";

    marker.SetActive(false);
    // A copy is kept so that the sequence made on switching on can be compared with it; the two
    // must differ.
    const Engine::Sequence old = tweener->sequence();
    EXPECT_FALSE(old.active());
    EXPECT_NEAR(marker.position().y, 0.5f, 1e-4f) << "stopped where it was";
    marker.SetActive(true);
    EXPECT_TRUE(tweener->sequence().active());
    EXPECT_FALSE(tweener->sequence() == old);
}

}  // namespace
}  // namespace Duskreach::Foundation
