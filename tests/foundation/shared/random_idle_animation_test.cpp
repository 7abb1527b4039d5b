/*
 * Checks that an idle animation starts at a random point by replaying the random source. The
 * component draws while the world takes its step; the test then seeds the source again, makes the
 * same draw itself and compares it with the animator's normalized time.
 */
#include "foundation/shared/random_idle_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Duskreach::Foundation {
namespace {

TEST(RandomIdleAnimationTest, StartsTheCurrentStateAtARandomPointAndDoesNothingWithoutAnAnimator) {
    Engine::World world;
    Engine::Random::InitState(7);
    auto controller = Engine::AnimatorControllerFromJson(nlohmann::json::parse(
        R"({"states": [{"name": "Idle", "clip": {"name": "idle", "length": 1.0, "loop": true}}]})"));
    Engine::Object& a = world.CreateObject("A");
    auto& animator = a.AddComponent<Engine::Animator>(controller);
    a.AddComponent<RandomIdleAnimation>();
    Engine::Object& bare = world.CreateObject("B");
    bare.AddComponent<RandomIdleAnimation>();
    // A step of zero length lets the components start without moving the clip on, so the
    // normalized time is still the drawn value. Object B has no animator, and the step has to get
    // past it.
    world.Step(0.f);
    Engine::Random::InitState(7);
    const float expected = Engine::Random::Range(0.f, 1.f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, expected, 1e-5f);
}

}  // namespace
}  // namespace Duskreach::Foundation
