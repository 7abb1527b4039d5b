/*
 * Checks that ShakeScreen fires the ImpulseSource on the manager's own object and that a follow
 * camera receives it. InitializeOnLoad is called around the managers because Instance() is static
 * and outlives the World.
 */
#include "foundation/feedback/screen_shake_manager.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(ScreenShakeManagerTest, AShakeSendsOneImpulseOfItsSourceToTheCameras) {
    ScreenShakeManager::InitializeOnLoad();
    Engine::World world;
    Engine::Object& eye = world.CreateObject("Camera");
    eye.AddComponent<Engine::Camera>();
    Engine::FollowCamera& camera = eye.AddComponent<Engine::FollowCamera>();

    Engine::Object& shaker = world.CreateObject("ScreenShake");
    // Added before the manager, so it is there when the manager looks for it.
    shaker.AddComponent<Engine::ImpulseSource>(Engine::ImpulseSourceDef{.defaultVelocity = {0.f, -0.5f}, .duration = 0.2f});
    ScreenShakeManager& shake = shaker.AddComponent<ScreenShakeManager>();
    ASSERT_EQ(ScreenShakeManager::Instance(), &shake);
    ASSERT_TRUE(shake.impulseSource) << "found on its own object";
    shake.ShakeScreen();
    EXPECT_EQ(camera.activeImpulses(), 1);

    Engine::Object& bare = world.CreateObject("Bare");
    ScreenShakeManager::InitializeOnLoad();
    ScreenShakeManager& none = bare.AddComponent<ScreenShakeManager>();
    none.ShakeScreen();  // no source: nothing, and no crash
    // No step has run, so the first impulse of 0.2 s is still active and a second one would make
    // this 2.
    EXPECT_EQ(camera.activeImpulses(), 1);
    ScreenShakeManager::InitializeOnLoad();
}

}  // namespace
}  // namespace Duskreach::Foundation
