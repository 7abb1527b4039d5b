/*
 * Takes circle telegraphs from the enemy kit's pool, starts them with a radius and a timer, and
 * follows their fill and active state as time is stepped. The last test reaches the same pool
 * through the strike telegraphs' shower, a process-wide hook that must be installed before the
 * call and cleared after it. There a key with no pool falls back to a generated circle.
 */
#include "enemies/telegraphs/enemy_pooled_indicator.h"

#include "enemies/effects/strike_telegraph.h"

#include "tests/enemies/effects/enemy_attack_fixture.h"

namespace Duskreach::Enemies::Telegraphs {
namespace {

using Testing::EnemyAttackFixture;

class EnemyPooledIndicatorTest : public EnemyAttackFixture {
public:
    // Fetches a circle without starting it; the tests call the initialiser themselves, since
    // radius and timer differ between them.
    EnemyPooledIndicator& Take() {
        auto* telegraph = kit.pools->GetFromPool<EnemyPooledIndicator>(kCircleKey, {1.f, 2.f, 0.f});
        EXPECT_NE(telegraph, nullptr);
        return *telegraph;
    }
};

TEST_F(EnemyPooledIndicatorTest, ACircleIsDrawnItsWidthAcrossAndHidesWhenItsTimerRunsOut) {
    EnemyPooledIndicator& circle = Take();
    circle.InitialiseLocationAoeIndicator(3.f, 1.5f, nullptr);
    // A radius of 3 is drawn 6 across.
    EXPECT_EQ(circle.object().localScale(), (Engine::Vec3{6.f, 6.f, 1.f}));
    EXPECT_TRUE(circle.object().activeInHierarchy());
    EXPECT_LT(circle.FillAmount(), 0.05f);
    Seconds(1.45f);
    EXPECT_TRUE(circle.object().activeInHierarchy());
    // 1.45 s of 1.5 s is about 0.97 of the fill, and the circle must still be visible then.
    EXPECT_GT(circle.FillAmount(), 0.9f);
    Seconds(0.1f);
    EXPECT_FALSE(circle.object().activeInHierarchy());
    EXPECT_NEAR(circle.FillAmount(), 1.f, 0.05f);
}

TEST_F(EnemyPooledIndicatorTest, WithoutATimerItStaysUntilItsEffectSwitchesItOff) {
    EnemyPooledIndicator& circle = Take();
    // A timer of 0 means no countdown, so three seconds later the circle still stands.
    circle.InitialiseLocationAoeIndicator(1.f, 0.f, nullptr);
    Seconds(3.f);
    EXPECT_TRUE(circle.object().activeInHierarchy());
}

// Taken again while its last countdown still ran, a telegraph lives out its new timer.
TEST_F(EnemyPooledIndicatorTest, AReusedTelegraphKeepsOnlyItsNewCountdown) {
    EnemyPooledIndicator& circle = Take();
    circle.InitialiseLocationAoeIndicator(1.f, 1.f, nullptr);
    Seconds(0.5f);
    // Switched off with 0.5 s of the first countdown left. If that countdown survived, it would
    // hide the circle halfway through the 1 s step below.
    circle.object().SetActive(false);
    circle.InitialiseLocationAoeIndicator(1.f, 2.f, nullptr);
    Seconds(1.f);
    EXPECT_TRUE(circle.object().activeInHierarchy());
    // One second of the new 2 s timer is half; a fill still driven by the old timer would read
    // differently.
    EXPECT_NEAR(circle.FillAmount(), 0.5f, 0.05f);
}

// The area strikes' telegraphs come from the telegraph pool once it is installed.
TEST_F(EnemyPooledIndicatorTest, AnAreaStrikeTelegraphIsAPooledCircleOnTheTiltedGround) {
    TelegraphPrefabs::InstallAsStrikeTelegraphs();
    const Engine::ObjectHandle shown = Effects::StrikeTelegraphs::Show(world, {kCircleKey, "", {3.f, 1.f, 0.f}, 2.f, 1.f, true});
    // No pool has this key, so the request must still show something rather than return an empty
    // handle.
    const Engine::ObjectHandle fallback = Effects::StrikeTelegraphs::Show(world, {"Telegraphs/None", "", {}, 1.f, 1.f, true});
    // Cleared before the first ASSERT, because a failed ASSERT leaves the test at once and the
    // shower would stay installed for later tests.
    Effects::StrikeTelegraphs::SetShower({});
    ASSERT_TRUE(shown);
    ASSERT_NE(shown->GetComponent<EnemyPooledIndicator>(), nullptr);
    EXPECT_NEAR(shown->localScale().x, 4.f, 1e-4f);
    // 0.81915206 is the cosine of 35 degrees. The circle of radius 2 is 4 across, and the tilt
    // shortens its height to about 3.28.
    EXPECT_NEAR(shown->localScale().y, 4.f * 0.81915206f, 1e-4f);
    EXPECT_NEAR(shown->position().x, 3.f, 1e-4f);
    ASSERT_TRUE(fallback) << "without a pool of the key the generated circle shows";
    EXPECT_EQ(fallback->GetComponent<EnemyPooledIndicator>(), nullptr);
    // The strike's own duration of 1 s has passed, so the pooled circle hides itself here too.
    Seconds(1.1f);
    EXPECT_FALSE(shown->activeInHierarchy());
}

}  // namespace
}  // namespace Duskreach::Enemies::Telegraphs
