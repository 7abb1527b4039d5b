/*
 * Exercises the helpers that act on live world objects: tinting particle systems, spinning a node
 * through a tween, and turning camera and pointer state into world coordinates. The spin tests
 * step the world in frames of 0.02 s and sample the node partway and after the end. The pointer
 * test goes through a scripted mouse and a headless screen, so its input takes effect after a
 * step.
 */
#include "foundation/shared/utils.h"

#include "engine/input/input_service.h"
#include "engine/render/camera.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/render_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/particle_system.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Foundation {
namespace {

TEST(UtilsObjectsTest, VfxColourReachesActiveDescendantsOnly) {
    Engine::World world;
    Engine::Object& root = world.CreateObject("root");
    auto& own = root.AddComponent<Engine::ParticleSystem>();
    auto& child = world.CreateObject("child", &root).AddComponent<Engine::ParticleSystem>();
    // The last argument creates the object inactive, so its particle system must keep the default
    // white.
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
    spin.rotateAlongZ = true;
    spin.clockwise = false;
    spin.numberOfLoops = 2;
    spin.startRotation = {0.f, 0.f, 10.f};
    Engine::Tween tween;
    Utils::SpinTween(node, spin, tween);
    EXPECT_TRUE(tween.active());
    // Five frames are 0.1 s, one whole loop: 10 - 90 = -80. The second loop starts from 10 again
    // and ends at -80 too; if the loops added up, it would end at -170.
    world.StepFrames(5, 0.02f);
    EXPECT_NEAR(node.localRotationZ(), -80.f, 1e-3f) << "counter-clockwise goes by -angle";
    world.StepFrames(5, 0.02f);
    EXPECT_NEAR(node.localRotationZ(), -80.f, 1e-3f);
    EXPECT_FALSE(tween.active());
}

TEST(UtilsObjectsTest, ASpinSettingsRecordIsAllZeroAndOffByDefault) {
    const SpinSettings spin;
    EXPECT_EQ(spin.duration, 0.f);
    EXPECT_EQ(spin.angle, 0.f);
    EXPECT_FALSE(spin.rotateAlongX || spin.rotateAlongY || spin.rotateAlongZ || spin.clockwise);
    EXPECT_EQ(spin.numberOfLoops, 0);
    EXPECT_EQ(spin.startRotation, (Engine::Vec3{0.f, 0.f, 0.f}));
}

// Seen from above, a turn about x narrows the node's height and one about y its width, with the
// cosine of the angle; z stays as it was.
TEST(UtilsObjectsTest, SpinsAboutXAndYTurnTheNodeOverAndZStaysPut) {
    struct Case {
        bool x, y;
        float angleAt;  // degrees reached at the sampled time
        Engine::Vec3 scale;
    };
    // The cosine of 60 degrees is 0.5, so a turn about x takes the height from 1 to 0.5 and one
    // about y takes the width from 2 to 1. With both axes on, each factor applies to its own side.
    for (const Case& c : {Case{true, false, 60.f, {2.f, 0.5f, 1.f}}, Case{false, true, 60.f, {1.f, 1.f, 1.f}},
                          Case{true, true, 60.f, {1.f, 0.5f, 1.f}}}) {
        Engine::World world;
        Engine::Object& node = world.CreateObject("node");
        // Different width and height make it visible if a factor lands on the wrong side or the
        // original scale is lost.
        node.SetLocalScale({2.f, 1.f, 1.f});
        SpinSettings spin;
        spin.duration = 0.3f;
        spin.angle = 180.f;
        spin.rotateAlongX = c.x;
        spin.rotateAlongY = c.y;
        spin.clockwise = true;
        spin.numberOfLoops = 1;
        Engine::Tween tween;
        Utils::SpinTween(node, spin, tween);
        world.StepFrames(5, 0.02f);  // 0.1 s of 0.3 s: 60 degrees
        EXPECT_NEAR(node.localScale().x, c.scale.x, 1e-3f) << c.x << c.y;
        EXPECT_NEAR(node.localScale().y, c.scale.y, 1e-3f) << c.x << c.y;
        EXPECT_EQ(node.localRotationZ(), 0.f);
        world.StepFrames(20, 0.02f);
        // At 180 degrees the cosine is -1, so a side that was turned comes back at full size with
        // its sign flipped; hence the absolute value.
        EXPECT_NEAR(std::abs(node.localScale().x), 2.f, 1e-3f) << "a half turn shows the node again";
        EXPECT_FALSE(tween.active());
    }
}

TEST(UtilsObjectsTest, CameraBoundsTruncateTowardZero) {
    Engine::World world;
    Engine::Object& eye = world.CreateObject("camera");
    Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    const Engine::Vec2 half = camera.halfExtent();
    // This puts the lower left corner of the view at (-3.7, -2.2). Truncation gives (-3, -2),
    // where rounding down would give (-4, -3).
    eye.SetPosition({-3.7f + half.x, -2.2f + half.y, 0.f});
    Dungeon::CellXY lower, upper;
    Utils::CameraWorldPositionBounds(lower, upper, camera);
    EXPECT_EQ(lower, (Dungeon::CellXY{-3, -2}));
    EXPECT_EQ(upper.x, static_cast<int>(std::trunc(-3.7f + 2.f * half.x)));
}

TEST(UtilsObjectsTest, PointerWorldPositionIsClampedToTheScreenAndFollowsANewCamera) {
    Engine::World world;
    EXPECT_FALSE(Utils::GetMouseWorldPosition().has_value()) << "no camera";
    // With 720 pixels of height and an orthographic size of 5, the view is 10 units high, so 72
    // pixels make one unit and the screen centre is at (640, 360).
    world.GetService<Engine::RenderService>().SetDevice(std::make_unique<Engine::HeadlessGraphics>(Engine::IntSize{1280, 720}));
    Engine::InputService& input = world.GetService<Engine::InputService>();
    Engine::ScriptedInputDevice mouse(input, Engine::DeviceKind::Mouse);
    auto eye = [&world](Engine::Vec3 at) -> Engine::Object& {
        Engine::Object& o = world.CreateObject("Camera");
        o.SetTag("MainCamera");
        o.SetPosition(at);
        o.AddComponent<Engine::Camera>(Engine::CameraDef{.orthographicSize = 5.f});
        return o;
    };
    Engine::Object& first = eye({10.f, 2.f, -10.f});

    // This is 72 pixels right of and above the centre, one unit each way from the camera at (10,
    // 2). The result lies on z = 0, not at the camera's depth.
    mouse.Set("position", Engine::Vec2{712.f, 432.f});
    world.Step(0.02f);
    auto p = Utils::GetMouseWorldPosition();
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 11.f, 1e-3f);
    EXPECT_NEAR(p->y, 3.f, 1e-3f);
    EXPECT_EQ(p->z, 0.f);

    // Both coordinates are off the screen and are held at 0 and 720. The left edge is 640/72,
    // about 8.89 units, from the centre, and the top edge is 5 units above it.
    mouse.Set("position", Engine::Vec2{-50.f, 900.f});
    world.Step(0.02f);
    p = Utils::GetMouseWorldPosition();
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 10.f - 5.f * 1280.f / 720.f, 1e-3f) << "clamped to the left edge";
    EXPECT_NEAR(p->y, 7.f, 1e-3f) << "clamped to the top edge";

    // The pointer is not moved, so it is still held at the top edge: 5 above the new camera's
    // height of 0. A camera remembered from before would give 7.
    world.Destroy(first);
    eye({0.f, 0.f, -10.f});
    world.Step(0.02f);
    p = Utils::GetMouseWorldPosition();
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->y, 5.f, 1e-3f) << "the new main camera is found once the old one is gone";
}

}  // namespace
}  // namespace Duskreach::Foundation
