/*
 * Checks where a follow camera puts its object and what shake it passes to the Camera beside it.
 * The fixture hangs both components on one object and follows another; each test then moves
 * things, steps the world or snaps, and reads the result back from the camera.
 */
#include "engine/render/follow_camera.h"

#include "engine/render/camera.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        target = &world.CreateObject("player");
        Object& c = world.CreateObject("Camera");
        camera = &c.AddComponent<Camera>();
        follow = &c.AddComponent<FollowCamera>(FollowCameraDef{.damping = 0.2f});
        follow->SetTarget(target);
    }
    World world;
    Object* target = nullptr;
    Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, StartsOnTheTargetThenCatchesUpWithDamping) {
    target->SetPosition({3.f, 4.f, 0.f});
    world.Step(0.016f);
    EXPECT_FLOAT_EQ(camera->object().position().x, 3.f);
    target->SetPosition({13.f, 4.f, 0.f});
    world.Step(0.05f);
    float x = camera->object().position().x;
    EXPECT_GT(x, 3.f);
    EXPECT_LT(x, 13.f);
    // 60 steps of 0.05 s make 3 s, fifteen times the damping of 0.2, so the gap of at most 10
    // units has to shrink below 1e-3.
    world.StepFrames(60, 0.05f);
    EXPECT_NEAR(camera->object().position().x, 13.f, 1e-3f);
}

TEST_F(FollowCameraTest, ImpulseShakesThenSettlesAndNoiseFollowsItsGain) {
    world.Step(0.016f);
    follow->AddImpulse({0.f, -0.5f}, 0.25f);
    world.Step(0.05f);
    EXPECT_GT(camera->shakeOffset().Magnitude(), 0.01f);
    world.StepFrames(10, 0.05f);
    EXPECT_EQ(follow->activeImpulses(), 0);
    // An exact comparison: a spent impulse leaves no residue, and noise stays silent until a gain
    // is set.
    EXPECT_EQ(camera->shakeOffset(), (Vec2{}));
    follow->SetAmplitudeGain(2.f);
    world.StepFrames(3, 0.05f);
    EXPECT_GT(camera->shakeOffset().Magnitude(), 0.f);
    EXPECT_LE(camera->shakeOffset().Magnitude(), 0.1f * 2.f * 1.5f);
    follow->SetAmplitudeGain(0.f);
    world.Step(0.05f);
    EXPECT_EQ(camera->shakeOffset(), (Vec2{}));
}

TEST_F(FollowCameraTest, TargetGroupCentresOnTheWeightedMeanAndSkipsDeadMembers) {
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    a.SetPosition({0.f, 0.f, 0.f});
    b.SetPosition({4.f, 0.f, 0.f});
    follow->AddMember(&a, 1.f);
    follow->AddMember(&b, 3.f);
    // (0 * 1 + 4 * 3) / 4 = 3. The fixture's own target, at the origin, must stay out of the mean:
    // with a weight of 1 it would pull the result to 2.4.
    follow->SnapToTarget();
    EXPECT_FLOAT_EQ(camera->object().position().x, 3.f);
    world.Destroy(b);
    world.Step(0.016f);
    follow->SnapToTarget();
    EXPECT_FLOAT_EQ(camera->object().position().x, 0.f);
}

}  // namespace
}  // namespace Duskreach::Engine
