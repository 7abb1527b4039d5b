/*
 * Runs a series of strikes scattered over an area and reads the telegraphs that the fixture's
 * recorder collects in place of real ones. One test follows the marker of the whole area through
 * its lifetime, the other looks at where and when the single strikes are announced.
 */
#include "enemies/effects/apply_multi_aoe_effect.h"

#include "effect_fixture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyMultiAoeEffect;

class MultiAoeTest : public EffectFixture {};

TEST_F(MultiAoeTest, TheAreaTelegraphLeavesTheGroundOnceTheLastStrikeHasLanded) {
    Enemies::Enemy& enemy = Spawn();
    ApplyMultiAoeEffect multi;
    multi.numberOfInstances = 3;
    multi.outerRange = 2.f;
    multi.showOuterRangeIndicator = true;
    multi.instanceChargeTime = 0.5f;
    multi.delayBetweenInstances = 0.25f;
    Mark();
    multi.StartEffect(Data(enemy, nullptr, {4.f, 0.f, 0.f}), {});
    ASSERT_FALSE(telegraphs.empty());
    // This has to be a copy: later strikes append to the vector, and a reference into it could
    // dangle when it grows.
    const Telegraph outer = telegraphs.front();
    EXPECT_FLOAT_EQ(outer.request.chargeTime, 0.f);
    EXPECT_FLOAT_EQ(outer.request.radius, 2.f);
    // The last strike starts at 0.5 s and lands 0.5 s later.
    Seconds(0.9f);
    ASSERT_TRUE(outer.object);
    EXPECT_TRUE(outer.object->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(outer.object->activeSelf());
    // One telegraph for the area and one for each of the three strikes.
    EXPECT_EQ(telegraphs.size(), 4u);
}

TEST_F(MultiAoeTest, WithoutADelayEveryStrikeIsTelegraphedInTheSameFrame) {
    Enemies::Enemy& enemy = Spawn();
    ApplyMultiAoeEffect multi;
    multi.numberOfInstances = 5;
    multi.outerRange = 2.f;
    multi.instanceChargeTime = 0.5f;
    multi.StartEffect(Data(enemy, nullptr, {4.f, 0.f, 0.f}), {});
    EXPECT_EQ(telegraphs.size(), 5u);
    for (const Telegraph& t : telegraphs) {
        EXPECT_LE(std::abs(t.request.position.x - 4.f), 2.f);
        // The scatter is flattened vertically: y stays within about 1.571 while x may use the full
        // 2. The small addend absorbs float rounding.
        EXPECT_LE(std::abs(t.request.position.y), 2.f * 0.7853982f + 1e-4f);
    }
}

}  // namespace
}  // namespace Duskreach::Testing
