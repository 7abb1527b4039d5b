/*
 * Checks that performing a skill shows one matching visual under the player. Handlers are added to
 * child objects, the first frame hides them, and a performed skill sent through the combat hub
 * then brings up the first one for its slot.
 */
#include "player/skill_visual_effects.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "engine/core/world.h"
#include "player/skill_visual_effect_handler.h"

#include <gtest/gtest.h>

namespace Duskreach::Player {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Two visuals of the same step: the step shows the first of them only.
TEST(SkillVisualEffectsTest, APerformedStepShowsTheFirstMatchingVisualOnly) {
    Engine::World world;
    Engine::Object& player = world.CreateObject("Player");
    auto& hub = player.AddComponent<Combat::CombatEvents>();
    player.AddComponent<CharacterEvents>();
    player.AddComponent<SkillVisualEffects>();
    SkillVisualEffectHandler* visuals[3] = {};
    // B comes first, so simply showing the first child would fail; the two A entries after it show
    // that the search stops at its first match.
    const SkillAction slots[3] = {SkillAction::B, SkillAction::A, SkillAction::A};
    for (int i = 0; i < 3; ++i) {
        Engine::Object& child = world.CreateObject("Visual", &player, true);
        visuals[i] = &child.AddComponent<SkillVisualEffectHandler>();
        visuals[i]->skill = slots[i];
    }
    // The handlers must exist before this frame, as it is the one expected to hide them. The
    // checks after the skill mean something only if they start hidden.
    world.StepFrames(1, kFrame);
    for (SkillVisualEffectHandler* v : visuals) ASSERT_FALSE(v->object().activeSelf()) << "all hidden at the first frame";
    hub.InvokePerformSkill(SkillAction::A, {}, 0);
    world.StepFrames(1, kFrame);
    EXPECT_FALSE(visuals[0]->object().activeSelf()) << "another slot";
    EXPECT_TRUE(visuals[1]->object().activeSelf());
    EXPECT_FALSE(visuals[2]->object().activeSelf()) << "only the first match";
}

}  // namespace
}  // namespace Duskreach::Player
