/*
 * Checks that a gain of experience is multiplied by the chain and bonus factors before it is
 * stored, while listeners are told the plain amount.
 */
#include "combat/experience.h"

#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

TEST(ExperienceTest, GainIsScaledByChainsAndBonusButAnnouncedUnscaled) {
    Engine::World world;
    // The level-up threshold is far above the gain, so the stored points can be read without a
    // level-up interfering.
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {1000000}}, {Stats::EXP_BONUS, {20}}});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    int announced = 0;
    Engine::Connections listening;
    listening += p.characterEvents->OnExperienceGained.Subscribe([&](int n) { announced = n; });
    Foundation::GameStaticEvents::InvokeActionChainedEvent(10);
    Foundation::GameStaticEvents::InvokeReactionChainedEvent(4);
    p.experience->GainExperience(100);
    EXPECT_EQ(p.experience->GetExpPoint(), 127) << "rnd(1.2 × (1.02 × 100 × 1.04))";
    EXPECT_EQ(announced, 100);
    // The chain events are static and reach beyond this world, so both chains go back to 0 for the
    // tests that follow.
    Foundation::GameStaticEvents::InvokeActionChainedEvent(0);
    Foundation::GameStaticEvents::InvokeReactionChainedEvent(0);
}

}  // namespace
}  // namespace Duskreach::Combat
