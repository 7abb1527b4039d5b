/*
 * Checks how particles are pulled towards a target by placing one particle at a known spot and
 * reading its position after each of two frames. A table of speeds and accelerations covers an
 * approach, an overshoot and a pull that gets stronger.
 */
#include "abilities/visuals/particles_linear_attractor.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Visuals {
namespace {

constexpr float kFrame = 0.1f;

TEST(ParticlesLinearAttractorTest, EachFrameParticlesCloseOnTheTargetBySpeedTimesTimeUnclamped) {
    struct Case {
        const char* name;
        float speed;
        float acceleration;
        float afterOne;  // x of a particle from 0 towards a target at 10, after one frame
        float afterTwo;
    };
    // Each frame moves a particle by the remaining distance times speed times 0.1. At speed 15 the
    // factor is 1.5: from 0 to 15, then back by 7.5 to 7.5. With acceleration the first frame
    // still uses 5, the second 5 + 10 * 0.1 = 6, so 5 + 5 * 0.6 = 8.
    const Case cases[] = {
        {"half the way", 5.f, 0.f, 5.f, 7.5f},
        {"past the target", 15.f, 0.f, 15.f, 10.f - 5.f * 0.5f},
        {"speeding up", 5.f, 10.f, 5.f, 5.f + 5.f * 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World world;
        Engine::Object& target = world.CreateObject("Target");
        target.SetPosition({10.f, 0.f, 0.f});
        Engine::Object& o = world.CreateObject("Drain", nullptr, false);
        auto& ps = o.AddComponent<Engine::ParticleSystem>(
            Engine::ParticleSystemDef{.playOnEnable = false, .maxParticles = 8, .startLifetime = {5.f, 5.f}, .startSpeed = {0.f, 0.f}});
        auto& attractor = o.AddComponent<ParticlesLinearAttractor>();
        attractor.InitializeParticleAttractor(Engine::ObjectHandle(target), c.speed, c.acceleration, {0.9f, 0.2f, 0.2f, 1.f});
        EXPECT_TRUE(o.activeSelf());
        ps.SetParticles({Engine::Particle{.position = {0.f, 0.f}, .velocity = {}, .startLifetime = 5.f, .remainingLifetime = 5.f}}, 1);
        std::vector<Engine::Particle> seen(8);
        world.Step(kFrame);
        ASSERT_EQ(ps.GetParticles(seen), 1);
        EXPECT_NEAR(seen[0].position.x, c.afterOne, 1e-3f);
        world.Step(kFrame);
        ps.GetParticles(seen);
        EXPECT_NEAR(seen[0].position.x, c.afterTwo, 1e-3f);
        EXPECT_EQ(attractor.bufferSize(), 8) << "the buffer matches the system's limit";
        EXPECT_EQ(ps.main().startColor.color().g, 0.2f);
        // Switching the object off must also end the attraction, as when the effect is put away.
        o.SetActive(false);
        EXPECT_FALSE(attractor.attracting());
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::Visuals
