/*
 * Checks how a pooled effect switches its collider, its particles and itself off, and how it
 * mirrors, turns and tints what it refers to. The fixture builds an effect switched off and sets
 * its fields; a test then activates it and steps the world in frames of 0.02 s, so elapsed time is
 * the frame count times 0.02. The collider and switch-off checks look just before and just after
 * the deadline.
 */
#include "foundation/pools/pool_object_component.h"

#include "engine/render/particle_system.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

class PoolObjectComponentTest : public ::testing::Test {
protected:
    // A switched-off effect with a collider and a 0.1 s particle system on a child.
    PoolObjectComponent& Effect(void (*configure)(PoolObjectComponent&)) {
        // The root starts inactive so that configure runs before the effect is first switched on,
        // and the fields are in place when a test calls SetActive(true). A second call builds
        // another effect and points collider at the new one.
        Engine::Object& root = world.CreateObject("effect", nullptr, false);
        Engine::Object& child = world.CreateObject("vfx", &root);
        collider = &child.AddComponent<Engine::CircleCollider>();
        Engine::ParticleSystemDef def;
        def.duration = 0.1f;
        child.AddComponent<Engine::ParticleSystem>(def);
        PoolObjectComponent& c = root.AddComponent<PoolObjectComponent>();
        configure(c);
        return c;
    }
    Engine::World world;
    Engine::Collider* collider = nullptr;
};

TEST_F(PoolObjectComponentTest, TheColliderGoesOffAfterTheTimerAndStaysOff) {
    PoolObjectComponent& c = Effect([](PoolObjectComponent& p) { p.disableTimer = 0.05f; });
    c.object().SetActive(true);
    world.StepFrames(2, 0.02f);
    EXPECT_TRUE(collider->enabled());
    // Two frames made 0.04 s, short of the 0.05 s timer; these two make 0.08 s and pass it.
    world.StepFrames(2, 0.02f);
    EXPECT_FALSE(collider->enabled());
    c.object().SetActive(false);
    c.object().SetActive(true);
    EXPECT_FALSE(collider->enabled()) << "nothing switches it on again";
}

TEST_F(PoolObjectComponentTest, ParticlesRunTheirCourseThenTheEffectGoesOffOrIsDestroyed) {
    PoolObjectComponent& off = Effect([](PoolObjectComponent& p) { p.autoDisableVfx = true; });
    off.object().SetActive(true);
    // 4 * 0.02 = 0.08 s is still inside the 0.1 s particle duration; the next two frames reach
    // 0.12 s.
    world.StepFrames(4, 0.02f);
    EXPECT_TRUE(off.object().activeSelf());
    world.StepFrames(2, 0.02f);
    EXPECT_FALSE(off.object().activeSelf());

    PoolObjectComponent& gone = Effect([](PoolObjectComponent& p) {
        p.autoDisableVfx = true;
        p.autoDestroyVfx = true;
    });
    // Taken while the object lives, because the reference cannot be used once the object is
    // destroyed, whereas the handle then tests false.
    Engine::ObjectHandle handle(gone.object());
    gone.object().SetActive(true);
    world.StepFrames(7, 0.02f);
    EXPECT_FALSE(handle);

    PoolObjectComponent& kept = Effect([](PoolObjectComponent& p) { p.autoDestroyVfx = true; });
    kept.object().SetActive(true);
    world.StepFrames(7, 0.02f);
    EXPECT_TRUE(kept.object().activeSelf()) << "destroying needs autoDisableVfx";
}

TEST_F(PoolObjectComponentTest, AParentPointingLeftIsMirrored) {
    Engine::Object& parent = world.CreateObject("parent");
    PoolObjectComponent& c = Effect([](PoolObjectComponent&) {});
    c.parentGameObject = parent;
    c.mirrorYAxis = true;
    parent.SetRotationZ(-170.f);  // 190 degrees: to the left
    c.object().SetActive(true);
    EXPECT_FLOAT_EQ(parent.localScale().y, -1.f);
    c.object().SetActive(false);
    // Put back by hand, so the next check shows what activating at 90 degrees does, not what the
    // first activation left.
    parent.SetLocalScale({1.f, 1.f, 1.f});
    parent.SetRotationZ(90.f);
    c.object().SetActive(true);
    EXPECT_FLOAT_EQ(parent.localScale().y, 1.f);
    // With parentGameObject set, it is the parent that goes off, though the effect is not its
    // child.
    c.AutoDisable();
    EXPECT_FALSE(parent.activeSelf());
}

TEST_F(PoolObjectComponentTest, NodesTurnWithinTheRangeAndParticlesTakeTheColour) {
    PoolObjectComponent& c = Effect([](PoolObjectComponent&) {});
    Engine::Object& a = world.CreateObject("a");
    Engine::Object& b = world.CreateObject("b");
    c.transforms = {a, b};
    for (int i = 0; i < 20; ++i) {
        c.RotateTransformOnZ(-30.f, 30.f);
        EXPECT_GE(a.localRotationZ(), -30.f);
        EXPECT_LE(b.localRotationZ(), 30.f);
    }
    c.ChangeVfxStartColor({1.f, 0.f, 0.f, 1.f});
    // This effect was never activated, so the search has to include inactive objects.
    const auto* particles = c.object().GetComponentInChildren<Engine::ParticleSystem>(true);
    EXPECT_EQ(particles->main().startColor.colorMin, (Engine::Color{1.f, 0.f, 0.f, 1.f}));
}

}  // namespace
}  // namespace Duskreach::Foundation
