/*
 * Checks that an outline renderer copies sprite and flip from the figure's main renderer while it
 * is shown, and keeps its last picture while hidden. The test is one continuous run: set up, show,
 * switch the figure off and on, then hide, with each stage building on the state left by the one
 * before.
 */
#include "abilities/visuals/character_outliner.h"

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Visuals {
namespace {

constexpr float kFrame = 0.05f;

Engine::Sprite Pose(const char* name) { return Engine::Sprite{.name = name, .shape = Engine::Shape::Capsule}; }

TEST(CharacterOutlinerTest, WhileShownTheOutlineTakesTheFiguresSpriteEvenAfterTheFigureWasAway) {
    Engine::World world;
    Engine::Object& figure = world.CreateObject("Figure");
    auto& main = figure.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = Pose("Idle")});
    Engine::Object& outlineObject = world.CreateObject("Outline", &figure);
    auto& outline = outlineObject.AddComponent<Engine::SpriteRenderer>();
    auto& outliner = figure.AddComponent<CharacterOutliner>();
    auto shared = std::make_shared<Engine::Material>("Outline");
    // The component is already added when these are assigned, so the step below has to come before
    // the checks that the outline is off and has its own material.
    outliner.outlineRenderer = &outline;
    outliner.mainRenderer = &main;
    outliner.outlineMaterial = shared;
    world.Step(kFrame);
    EXPECT_FALSE(outline.enabled()) << "off until the look switches it on";
    ASSERT_NE(outline.sharedMaterial(), nullptr);
    EXPECT_NE(outline.sharedMaterial().get(), shared.get()) << "its own copy of the outline material";

    outliner.ShowOutline(true);
    main.SetSprite(Pose("Run"));
    main.SetFlipX(true);
    world.Step(kFrame);
    EXPECT_EQ(outline.sprite().name, "Run");
    EXPECT_TRUE(outline.flipX());

    // Away and back (a death, a scene change): the outline went dark and froze for good.
    figure.SetActive(false);
    EXPECT_FALSE(outline.enabled());
    figure.SetActive(true);
    // The outline is asked for again after the return. A new pose then shows that copying really
    // resumed, since "Run" would also be there if it had stayed frozen.
    outliner.ShowOutline(true);
    main.SetSprite(Pose("Attack"));
    world.Step(kFrame);
    EXPECT_TRUE(outliner.mirroring());
    EXPECT_EQ(outline.sprite().name, "Attack");

    outliner.ShowOutline(false);
    main.SetSprite(Pose("Idle"));
    world.Step(kFrame);
    // The figure is already back to "Idle", so "Attack" proves that the step copied nothing.
    EXPECT_EQ(outline.sprite().name, "Attack") << "a hidden outline is left alone";
}

}  // namespace
}  // namespace Duskreach::Abilities::Visuals
