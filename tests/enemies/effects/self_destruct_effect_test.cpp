/*
 * Checks the order in which a self-destructing enemy's move ends and its death arrives: the
 * completion callback runs inside StartEffect, while the brain counts as dead only after further
 * frames.
 */
#include "enemies/effects/self_destruct_effect.h"

#include "effect_fixture.h"

namespace Duskreach::Testing {
namespace {

class SelfDestructTest : public EffectFixture {};

TEST_F(SelfDestructTest, TheMoveCompletesAtOnceAndTheDeathFollowsAFrameLater) {
    Enemies::Enemy& enemy = Spawn();
    Seconds(0.5f);
    ASSERT_FALSE(Brain(enemy).isDead);
    Enemies::Effects::SelfDestructEffect boom;
    int reports = 0;
    boom.StartEffect(Data(enemy), [&] { ++reports; });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(Brain(enemy).isDead);
    Frames(2);
    EXPECT_TRUE(Brain(enemy).isDead);
}

}  // namespace
}  // namespace Duskreach::Testing
