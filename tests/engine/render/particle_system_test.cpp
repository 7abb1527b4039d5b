/*
 * Steps particle systems by hand with Simulate and checks how many particles live and when a
 * system counts as playing or alive. Playing ends with the duration, while alive lasts until the
 * particles are gone too.
 */
#include "engine/render/particle_system.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

TEST(ParticleSystemTest, BurstEmitsOnceAndTheSystemDiesWhenItsParticlesDo) {
    World world;
    Object& o = world.CreateObject("impact");
    ParticleSystemDef def;
    def.duration = 0.5f;
    def.startLifetime = MinMax(0.3f);
    def.bursts = {{.time = 0.f, .count = 12}, {.time = 0.1f, .count = 5, .cycleCount = 2, .repeatInterval = 0.1f}};
    def.maxParticles = 15;
    ParticleSystem& ps = o.AddComponent<ParticleSystem>(def);
    EXPECT_TRUE(ps.isPlaying());
    ps.Simulate(0.05f);
    EXPECT_EQ(ps.particleCount(), 12);
    // At 0.15 s the second burst is due: 12 + 5 would be 17, so the cap of 15 cuts it short.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 15) << "bursts stop at the cap";
    // 0.55 s is past the duration of 0.5, yet particles remain; the next 0.5 s outlasts their 0.3
    // s lifetime.
    ps.Simulate(0.4f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.5f);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystemTest, ChildSystemsKeepTheParentAliveAndPlayTogether) {
    World world;
    Object& root = world.CreateObject("fx");
    Object& child = world.CreateObject("sparks", &root);
    ParticleSystemDef quiet;
    quiet.playOnEnable = false;
    ParticleSystem& parent = root.AddComponent<ParticleSystem>(quiet);
    ParticleSystem& sparks = child.AddComponent<ParticleSystem>(quiet);
    EXPECT_FALSE(parent.IsAlive());
    parent.Play();
    EXPECT_TRUE(sparks.isPlaying());
    // Passing false limits Stop and IsAlive to the system itself, leaving the child out.
    parent.Stop(false);
    EXPECT_TRUE(parent.IsAlive()) << "the child still plays";
    EXPECT_FALSE(parent.IsAlive(false));
}

}  // namespace
}  // namespace Duskreach::Engine
