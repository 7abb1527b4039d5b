/*
 * Runs FadeSprite's routine by hand, stepping the world to watch the alpha fall and the object go.
 * Handles to the objects are kept because they turn false once the object is destroyed, when a
 * reference could no longer be used.
 */
#include "foundation/feedback/fade_sprite.h"

#include "engine/render/sprite_renderer.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(FadeSpriteTest, FadesOutThenDestroysTheObjectAndAtTimeZeroDestroysAtOnce) {
    Engine::World world;
    Engine::Object& object = world.CreateObject("Mark");
    Engine::SpriteRenderer& sprite = object.AddComponent<Engine::SpriteRenderer>();
    sprite.SetAlpha(0.8f);
    FadeSprite& fade = object.AddComponent<FadeSprite>();
    fade.fadeTime = 0.1f;
    Engine::ObjectHandle handle(&object);
    Engine::Routines::Start(fade, fade.SlowFadeRoutine());
    EXPECT_NEAR(sprite.alpha(), 0.8f, 1e-5f) << "the first step adds no time yet";
    world.Step(0.05f);
    // The fade scales the starting alpha: 0.05 s of 0.1 s leaves half of 0.8, which is 0.4.
    EXPECT_NEAR(sprite.alpha(), 0.4f, 1e-5f);
    world.Step(0.05f);
    ASSERT_TRUE(handle);
    EXPECT_NEAR(sprite.alpha(), 0.f, 1e-5f) << "alpha 0 shows for one frame";
    world.Step(0.05f);
    EXPECT_FALSE(handle);

    Engine::Object& other = world.CreateObject("Other");
    Engine::SpriteRenderer& kept = other.AddComponent<Engine::SpriteRenderer>();
    FadeSprite& instant = other.AddComponent<FadeSprite>();
    instant.fadeTime = 0.f;
    Engine::ObjectHandle second(&other);
    Engine::Routines::Start(instant, instant.SlowFadeRoutine());
    EXPECT_FLOAT_EQ(kept.alpha(), 1.f) << "no alpha change";
    // With time 0 the sprite keeps its full alpha until this step, after which the object is gone.
    world.Step(0.02f);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace Duskreach::Foundation
