/*
 * Steps one world holding two objects with SelfDestroy, one with a short particle system that does
 * not loop and one with none, and checks that the first goes and the second stays.
 */
#include "foundation/pools/self_destroy.h"

#include "engine/render/particle_system.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(SelfDestroyTest, GoesWhenItsParticlesAreDoneAndNeverWithoutParticles) {
    Engine::World world;
    Engine::Object& burst = world.CreateObject("Burst");
    Engine::ParticleSystemDef def;
    def.duration = 0.1f;
    def.looping = false;
    burst.AddComponent<Engine::ParticleSystem>(def);
    burst.AddComponent<SelfDestroy>();
    Engine::Object& plain = world.CreateObject("Plain");
    plain.AddComponent<SelfDestroy>();
    Engine::ObjectHandle b(&burst), p(&plain);
    // Gives up after 300 * 0.02 = 6 s, or stops once the burst is gone.
    for (int i = 0; i < 300 && b; ++i) world.Step(0.02f);
    EXPECT_FALSE(b);
    EXPECT_TRUE(p);
}

}  // namespace
}  // namespace Duskreach::Foundation
