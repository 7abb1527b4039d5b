/*
 * Checks the two icons that show the elements on an entity, by applying elements and sampling the
 * icons between short steps. An element goes through the entity's ElementHandler, and the
 * ElementsDisplayer on a child object shows, animates and hides the two ElementHolder icons in
 * response. One element uses the reactant icon; a reaction shows both.
 */
#include "combat/elements_displayer.h"

#include "combat/element_holder.h"
#include "engine/render/sprite_renderer.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

class ElementsDisplayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler = &Testing::AddBody(entity, kit);
        Engine::Object& icons = world.CreateObject("Icons", entity.object);
        Engine::Object& first = world.CreateObject("Reactant", &icons);
        Engine::Object& second = world.CreateObject("Reagent", &icons);
        first.AddComponent<Engine::SpriteRenderer>();
        second.AddComponent<Engine::SpriteRenderer>();
        reactant = &first.AddComponent<ElementHolder>();
        reagent = &second.AddComponent<ElementHolder>();
        auto& displayer = icons.AddComponent<ElementsDisplayer>();
        displayer.reactant = reactant;
        displayer.reagent = reagent;
        // Both holders are assigned before this first step, after which the icons are expected to
        // be hidden.
        world.Step(0.02f);
    }
    void Apply(ElementType t) { handler->ApplyElement(entity.stats, kit.Get(t)); }
    // Frames of 0.01 s are fine enough to sample either side of an animation's end, such as 0.45
    // and 0.55 s.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 100.f + 0.5f), 0.01f); }
    static bool Shown(const ElementHolder* h) { return h->object().activeSelf(); }

    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity entity = Testing::MakeFightingEntity(world, {.table = &table});
    ElementHandler* handler = nullptr;
    ElementHolder* reactant = nullptr;
    ElementHolder* reagent = nullptr;
};

TEST_F(ElementsDisplayerTest, IconsStartHiddenAndSpinInToTheirIdleSize) {
    EXPECT_FALSE(Shown(reactant));
    EXPECT_FALSE(Shown(reagent));
    Apply(ElementType::Ignis);
    EXPECT_TRUE(Shown(reactant));
    Seconds(0.5f);
    EXPECT_NEAR(reactant->object().localScale().x, ElementHolder::kIdleScale, 1e-3f);
    EXPECT_FLOAT_EQ(reactant->Property(ElementHolder::HitBlendId()), 0.f);
    EXPECT_FLOAT_EQ(reactant->Property(ElementHolder::GlowId()), 1.2f);

    // The same element again causes no reaction but restarts the animation, so after 0.1 s the
    // icon is small again.
    Apply(ElementType::Ignis);
    Seconds(0.1f);
    EXPECT_LT(reactant->object().localScale().x, 0.3f) << "a renewed element spins in again";
}

TEST_F(ElementsDisplayerTest, AReactionFlaresBothIconsOutInHalfASecondDespiteTheRemovalThatFollows) {
    Apply(ElementType::Aqua);
    Seconds(0.5f);
    Apply(ElementType::Venti);  // reacts at once, then the elements are removed
    EXPECT_TRUE(Shown(reactant));
    EXPECT_TRUE(Shown(reagent));
    // The reaction removes the elements straight away, and a removal normally starts a despawn of
    // its own. The icons must be visible at 0.45 s and gone at 0.55 s, so the reaction's animation
    // has to win over the later removal.
    Seconds(0.45f);
    EXPECT_TRUE(Shown(reactant)) << "the removal did not cut the reaction despawn short";
    // The glow is sampled close to the end, when the flare is strong.
    EXPECT_GT(reactant->Property(ElementHolder::HitGlowId()), 8.f);
    Seconds(0.1f);
    EXPECT_FALSE(Shown(reactant));
    EXPECT_FALSE(Shown(reagent));
}

TEST_F(ElementsDisplayerTest, AnExpiredElementSpinsAwayAndAHiddenIconIsLeftAlone) {
    Apply(ElementType::Terra);
    // The samples fall at 3.9, 4.4 and 4.5 s after the element was applied: first shown, then
    // still spinning away, then hidden. Deactivation waits for the animation to finish.
    Seconds(3.9f);
    EXPECT_TRUE(Shown(reactant));
    Seconds(0.1f + 0.4f);
    EXPECT_TRUE(Shown(reactant)) << "still spinning back";
    Seconds(0.1f);
    EXPECT_FALSE(Shown(reactant));
    // The second icon never had an element, and the expiry must not make it appear for a despawn
    // animation.
    EXPECT_FALSE(Shown(reagent));
}

}  // namespace
}  // namespace Duskreach::Combat
