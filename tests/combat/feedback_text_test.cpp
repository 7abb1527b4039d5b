/*
 * Plays each kind of feedback text on one reused object and checks two things: the length of its
 * tween and that the object is inactive once the tween has run out.
 */
#include "combat/feedback_text.h"

#include "engine/render/sorting_group.h"
#include "engine/render/world_text.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

TEST(FeedbackTextTest, EachKindRunsForItsLengthAndEndsByHandingItselfBack) {
    Engine::World world;
    Engine::Object& root = world.CreateObject("Text");
    root.AddComponent<Engine::SortingGroup>();
    world.CreateObject("Label", &root).AddComponent<Engine::WorldText>();
    FeedbackText& text = root.AddComponent<FeedbackText>();
    text.xMotionDuration = 0.6f;

    struct Case {
        FeedbackType type;
        float t;
        float seconds;
    };
    // Physical text stretches with t, from 0.6 s at 1 to 1.2 s at 2, starting from the
    // xMotionDuration set above.
    const Case cases[] = {{FeedbackType::Physical, 1.f, 0.6f},     {FeedbackType::Physical, 2.f, 1.2f},
                          {FeedbackType::Magic, 1.f, 0.667f},      {FeedbackType::Reagent, 1.f, 0.85f},
                          {FeedbackType::Poison, 1.f, 0.6f},       {FeedbackType::Heal, 2.f, 0.667f},
                          {FeedbackType::Mana, 1.f, 0.667f},       {FeedbackType::PhysicalCrit, 1.f, 0.75f},
                          {FeedbackType::MagicCrit, 1.f, 0.917f},  {FeedbackType::ReactionCrit, 1.f, 0.9f},
                          {FeedbackType::ReagentCrit, 1.f, 1.05f}, {FeedbackType::Evade, 1.f, 0.8f},
                          {FeedbackType::Generic, 1.f, 0.8f},      {FeedbackType::ReactionName, 1.f, 1.3f}};
    for (const Case& c : cases) {
        // The previous case ended by deactivating the object, so it is switched on again before
        // the next tween.
        root.SetActive(true);
        text.StartTween(c.type, c.t);
        EXPECT_NEAR(text.sequence().duration(), c.seconds, 1e-3f) << static_cast<int>(c.type) << " x" << c.t;
        const int frames = static_cast<int>(c.seconds / 0.02f + 0.5f);
        // Two extra frames carry the clock past the end: 0.667 s rounds to 33 frames, and 35 steps
        // make 0.7 s.
        for (int i = 0; i < frames + 2; ++i) world.Step(0.02f);
        EXPECT_FALSE(root.activeSelf()) << static_cast<int>(c.type);
    }
    // Sap has no animation: the text does not stay on screen.
    root.SetActive(true);
    text.StartTween(FeedbackType::Sap, 1.f);
    // Checked without stepping the world, so the text must be gone by the time StartTween returns.
    EXPECT_FALSE(root.activeSelf());
}

}  // namespace
}  // namespace Duskreach::Combat
