/*
 * Exercises helpers that act on live scene objects, with a separate world for each case so that no
 * object carries over. One case recolours a small hierarchy, one steps a tween by fixed frames,
 * and one places a camera and reads back the cells it covers.
 */
#include "foundation/utils.h"

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Foundation {
namespace {

TEST(UtilsObjectsTest, VfxColourReachesActiveDescendantsOnly) {
    Engine::World world;
    Engine::Object& root = world.CreateObject("root");
    auto& own = root.AddComponent<Engine::ParticleSystem>();
    auto& child = world.CreateObject("child", &root).AddComponent<Engine::ParticleSystem>();
    // Created inactive by the last argument, so its particle system has to stay white.
    Engine::Object& hidden = world.CreateObject("hidden", &root, false);
    auto& off = hidden.AddComponent<Engine::ParticleSystem>();
    const Engine::Color red{1.f, 0.f, 0.f, 1.f};
    Utils::ChangeVfxColor(root, red);
    EXPECT_EQ(own.main().startColor.colorMin, red);
    EXPECT_EQ(child.main().startColor.colorMax, red);
    EXPECT_EQ(off.main().startColor.colorMin, Engine::Color::White());
}

TEST(UtilsObjectsTest, SpinTurnsFromItsStartRotationEveryLoop) {
    Engine::World world;
    Engine::Object& node = world.CreateObject("node");
    SpinSettings spin;
    spin.duration = 0.1f;
    spin.angle = 90.f;
    spin.clockwise = false;
    spin.numberOfLoops = 2;
    spin.startRotation = {0.f, 0.f, 10.f};
    Engine::Tween tween;
    Utils::SpinTween(node, spin, tween);
    EXPECT_TRUE(tween.active());
    // Five frames of 0.02 s fill one 0.1 s loop: 10 - 90 = -80. The second loop ends at -80 again;
    // continuing from the first would give -170.
    world.StepFrames(5, 0.02f);
    EXPECT_NEAR(node.localRotationZ(), -80.f, 1e-3f) << "counter-clockwise goes by -angle";
    world.StepFrames(5, 0.02f);
    EXPECT_NEAR(node.localRotationZ(), -80.f, 1e-3f);
    EXPECT_FALSE(tween.active());
}

TEST(UtilsObjectsTest, CameraBoundsTruncateTowardZero) {
    Engine::World world;
    Engine::Object& eye = world.CreateObject("camera");
    Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    const Engine::Vec2 half = camera.halfExtent();
    // Puts the lower corner at (-3.7, -2.2). Negative values tell truncation, (-3, -2), from
    // floor, (-4, -3).
    eye.SetPosition({-3.7f + half.x, -2.2f + half.y, 0.f});
    Dungeon::CellXY lower, upper;
    Utils::CameraWorldPositionBounds(lower, upper, camera);
    EXPECT_EQ(lower, (Dungeon::CellXY{-3, -2}));
    EXPECT_EQ(upper.x, static_cast<int>(std::trunc(-3.7f + 2.f * half.x)));
}

}  // namespace
}  // namespace Duskreach::Foundation
