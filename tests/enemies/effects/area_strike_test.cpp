/*
 * Covers the shared rules of area strikes from the inside out: the pure test of whether a point
 * lies in the strike, a full strike that damages entities, and the percent roll for elements. The
 * same radius of 2 and the same points are used for the pure test and the full strike, so the two
 * can be compared.
 */
#include "enemies/effects/area_strike.h"

#include "effect_fixture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::StrikeCovers;
using Enemies::Effects::StrikeHits;
using Enemies::Effects::StrikeSettings;

TEST(AreaStrikeCoverTest, TheTiltedEllipseShortensOnlyTheVerticalHalfAxis) {
    struct Case {
        Engine::Vec3 point;
        bool ellipse;
        bool covered;
    };
    const Case cases[] = {
        {{0.f, 1.7f, 0.f}, true, false},  // above the 2 x 0.819 = 1.638 half-axis
        {{1.9f, 0.f, 0.f}, true, true},
        {{0.f, 1.6f, 0.f}, true, true},
        {{0.f, 1.7f, 0.f}, false, true},  // a round strike reaches it
        {{2.1f, 0.f, 0.f}, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(StrikeCovers({}, c.point, 2.f, c.ellipse), c.covered) << c.point.x << "," << c.point.y;
}

class AreaStrikeTest : public EffectFixture {};

TEST_F(AreaStrikeTest, AnEllipseStrikeHitsBesideAndMissesAbove) {
    Enemies::Enemy& enemy = Spawn({}, {-10.f, 0.f, 0.f});
    // The hit box has a radius of 0.1, so its lower edge at 1.6 lies inside the half-axis of
    // 1.638, yet the target is missed. Coverage is judged by a point, not by the collider's
    // outline.
    FightingEntity above = Target({0.f, 1.7f, 0.f});
    FightingEntity beside = Target({1.9f, 0.f, 0.f});
    Frames(1);
    StrikeSettings strike;
    strike.radius = 2.f;
    strike.ellipse = true;
    strike.damage.baseDamage = 10.f;
    strike.damage.multiplier = 1.f;
    EXPECT_EQ(StrikeHits(enemy.object().GetComponent<Combat::EntityStats>(), {}, strike), 1);
    EXPECT_EQ(above.health->GetCurrentHp(), 1000);
    EXPECT_LT(beside.health->GetCurrentHp(), 1000);
}

// The integer roll lands when the chance is at least the draw: 0 lands on a draw of 0 alone,
// 99 on every draw.
TEST(AreaStrikeRollTest, APercentChanceLandsWhenItIsAtLeastTheDraw) {
    // A fixed seed gives the same draws on every run, so the bounds below cannot fail by chance.
    Engine::Random::InitState(3);
    int zero = 0, ninetyNine = 0;
    for (int i = 0; i < 2000; ++i) {
        zero += Enemies::Effects::RollElement(Enemies::Effects::ElementRoll::Integer, 0.f) ? 1 : 0;
        ninetyNine += Enemies::Effects::RollElement(Enemies::Effects::ElementRoll::Integer, 99.f) ? 1 : 0;
    }
    EXPECT_GT(zero, 0);
    // A draw of 0 is one in a hundred, which makes about 20 hits in 2000 rolls; 60 leaves ample
    // room.
    EXPECT_LT(zero, 60);
    EXPECT_EQ(ninetyNine, 2000);
}

}  // namespace
}  // namespace Duskreach::Testing
