/*
 * Checks the ring of strikes first as plain angles from RingAngles, then as telegraph positions
 * around the user after a full run. The angles come out in order from the start of the arc, and
 * the vertical part of each position is shortened.
 */
#include "enemies/effects/apply_round_wave_aoe_effect.h"

#include "effect_fixture.h"

#include <cmath>

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyRoundWaveAoeEffect;

TEST(RoundWaveAnglesTest, TheArcStartsHalfTheApertureBeforeTheWaveDirection) {
    struct Case {
        float aperture;
        int count;
        std::vector<float> angles;
    };
    // The step is the aperture divided by the count, so the far end of the arc gets no strike: 90
    // degrees with 3 strikes steps by 30 and stops at 15, not 45. On a full circle this keeps -180
    // and 180 from doubling up.
    const Case cases[] = {
        {360.f, 4, {-180.f, -90.f, 0.f, 90.f}},
        {90.f, 3, {-45.f, -15.f, 15.f}},
        {90.f, 1, {-45.f}},
    };
    for (const Case& c : cases) {
        const auto angles = ApplyRoundWaveAoeEffect::RingAngles(0.f, c.aperture, c.count);
        ASSERT_EQ(angles.size(), c.angles.size());
        for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.angles[i], 1e-4f) << c.aperture << " " << i;
    }
}

class RoundWaveTest : public EffectFixture {};

TEST_F(RoundWaveTest, StrikesLieOnTheFlattenedRingRoundTheUser) {
    Enemies::Enemy& enemy = Spawn();
    ApplyRoundWaveAoeEffect wave;
    wave.instanceCount = 4;
    wave.firstWaveRadius = 2.f;
    wave.instanceChargeTime = 0.5f;
    int reports = 0;
    wave.StartEffect(Data(enemy, nullptr, {0.f, 5.f, 0.f}), [&] { ++reports; });
    Seconds(1.2f);
    // The wave faces up (90 degrees): strikes at -90, 0, 90 and 180.
    ASSERT_EQ(telegraphs.size(), 4u);
    // Only y is scaled, so a radius of 2 reaches about 1.638 up and down. The expected points are
    // compared by index, which also fixes the order of the strikes.
    const float k = 0.81915206f;
    const Engine::Vec3 expected[] = {{0.f, -2.f * k, 0.f}, {2.f, 0.f, 0.f}, {0.f, 2.f * k, 0.f}, {-2.f, 0.f, 0.f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(telegraphs[i].request.position.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(telegraphs[i].request.position.y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace Duskreach::Testing
