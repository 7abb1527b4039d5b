/*
 * Runs the vanishing effect for its full duration while the target moves, recording the
 * untargetable events in order and checking where the enemy comes back.
 */
#include "enemies/effects/apply_untargetable_effect.h"

#include "effect_fixture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyUntargatableEffect;

class UntargetableTest : public EffectFixture {};

TEST_F(UntargetableTest, ReappearsWhereTheTargetStandsAtTheEnd) {
    Enemies::Enemy& enemy = Spawn();
    std::vector<std::pair<bool, bool>> states;
    auto c = enemy.combatEvents->OnEnemyUnTargetable.Subscribe([&](bool u, bool i) { states.emplace_back(u, i); });
    ApplyUntargatableEffect vanish;
    vanish.duration = 1.f;
    int reports = 0;
    vanish.StartEffect(Data(enemy, player.object), [&] { ++reports; });
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], std::make_pair(true, true));
    // The target moves only after the enemy has vanished, so the final position proves that the
    // place is looked up at the end, not at the start.
    player.object->SetPosition({6.f, 2.f, 0.f});
    Seconds(1.1f);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1], std::make_pair(false, false));
    EXPECT_FLOAT_EQ(enemy.object().position().x, 6.f);
    EXPECT_FLOAT_EQ(enemy.object().position().y, 2.f);
}

}  // namespace
}  // namespace Duskreach::Testing
