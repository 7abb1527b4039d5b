#include "enemies/telegraphs/enemy_pooled_indicator.h"

#include "tests/enemies/effects/enemy_attack_fixture.h"

namespace Duskreach::Enemies::Telegraphs {
namespace {

using Testing::EnemyAttackFixture;

class EnemyPooledIndicatorTest : public EnemyAttackFixture {
public:
    EnemyPooledIndicator& Take() {
        auto* telegraph = kit.pools->GetFromPool<EnemyPooledIndicator>(kCircleKey, {1.f, 2.f, 0.f});
        EXPECT_NE(telegraph, nullptr);
        return *telegraph;
    }
};

TEST_F(EnemyPooledIndicatorTest, ACircleIsDrawnItsWidthAcrossAndHidesWhenItsTimerRunsOut) {
    EnemyPooledIndicator& circle = Take();
    circle.InitialiseLocationAoeIndicator(3.f, 1.5f, nullptr);
    EXPECT_EQ(circle.object().localScale(), (Engine::Vec3{6.f, 6.f, 1.f}));
    EXPECT_TRUE(circle.object().activeInHierarchy());
    EXPECT_LT(circle.FillAmount(), 0.05f);
    Seconds(1.45f);
    EXPECT_TRUE(circle.object().activeInHierarchy());
    EXPECT_GT(circle.FillAmount(), 0.9f);
    Seconds(0.1f);
    EXPECT_FALSE(circle.object().activeInHierarchy());
    EXPECT_NEAR(circle.FillAmount(), 1.f, 0.05f);
}

TEST_F(EnemyPooledIndicatorTest, WithoutATimerItStaysUntilItsEffectSwitchesItOff) {
    EnemyPooledIndicator& circle = Take();
    circle.InitialiseLocationAoeIndicator(1.f, 0.f, nullptr);
    Seconds(3.f);
    EXPECT_TRUE(circle.object().activeInHierarchy());
}

// Taken again while its last countdown still ran, a telegraph lives out its new timer.
TEST_F(EnemyPooledIndicatorTest, AReusedTelegraphKeepsOnlyItsNewCountdown) {
    EnemyPooledIndicator& circle = Take();
    circle.InitialiseLocationAoeIndicator(1.f, 1.f, nullptr);
    Seconds(0.5f);
    circle.object().SetActive(false);
    circle.InitialiseLocationAoeIndicator(1.f, 2.f, nullptr);
    Seconds(1.f);
    EXPECT_TRUE(circle.object().activeInHierarchy());
    EXPECT_NEAR(circle.FillAmount(), 0.5f, 0.05f);
}

}  // namespace
}  // namespace Duskreach::Enemies::Telegraphs
