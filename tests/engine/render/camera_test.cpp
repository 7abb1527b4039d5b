/*
 * Checks a camera's conversions between world, screen, viewport and drawing pixels against numbers
 * worked out for a 1280 by 720 headless device. The fixture sets that device and a tagged camera
 * at (10, 2), which the tests then shake or set beside a second camera.
 */
#include "engine/render/camera.h"

#include "engine/render/headless_graphics.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The body can use world although it is declared further down, since members are initialised
    // before the body runs.
    CameraTest() {
        world.GetService<RenderService>().SetDevice(std::make_unique<HeadlessGraphics>(IntSize{1280, 720}));
        Object& o = world.CreateObject("Camera");
        o.SetTag("MainCamera");
        o.SetPosition({10.f, 2.f, -10.f});
        camera = &o.AddComponent<Camera>(CameraDef{.orthographicSize = 5.f});
    }
    World world;
    Camera* camera = nullptr;
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(CameraTest, WorldAndScreenConvertBothWays) {
    // The view is twice orthographicSize high: 720 / 10 = 72 pixels a unit.
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 72.f);
    struct Case {
        Vec2 world;
        Vec2 screen;
    } cases[] = {
        {{10.f, 2.f}, {640.f, 360.f}},  // the centre
        {{11.f, 3.f}, {712.f, 432.f}},  // screen y runs up from the bottom, as the pointer's does
        {{10.f, 7.f}, {640.f, 720.f}},  // the top edge is orthographicSize above
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraTest, ViewportRunsFromTheBottomLeft) {
    // The size sets the half height; the width follows from the aspect ratio, about 8.89 units
    // each side.
    float halfWidth = 5.f * 1280.f / 720.f;
    ExpectNear(camera->ViewportToWorldPoint({0.f, 0.f}), {10.f - halfWidth, -3.f});
    ExpectNear(camera->ViewportToWorldPoint({1.f, 1.f}), {10.f + halfWidth, 7.f});
    ExpectNear(camera->WorldToViewportPoint({10.f, 2.f}), {0.5f, 0.5f});
}

TEST_F(CameraTest, ShakeMovesTheViewNotTheObject) {
    camera->SetShakeOffset({1.f, 0.f});
    // The view is now centred on x = 11, so that point lands mid-screen.
    ExpectNear(camera->WorldToScreenPoint({11.f, 2.f}), {640.f, 360.f});
    EXPECT_FLOAT_EQ(camera->object().position().x, 10.f);
}

TEST_F(CameraTest, SubViewportCameraMapsIntoItsRectangle) {
    Object& o = world.CreateObject("Minimap");
    Camera& mini = o.AddComponent<Camera>(CameraDef{.orthographicSize = 20.f, .depth = 1});
    mini.SetViewport({0.75f, 0.75f}, {1.f, 1.f});  // the top-right corner
    IntRect r = mini.pixelRect();
    EXPECT_EQ(r.x, 960);
    // The pixel rectangle counts from the top, so a viewport touching the top edge starts at 0.
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 320);
    EXPECT_EQ(r.h, 180);
    // The rectangle's middle is 960 + 160 across and 90 below the top, which is 720 - 90 = 630
    // counted from the bottom.
    ExpectNear(mini.WorldToScreenPoint({0.f, 0.f}), {1120.f, 630.f});
    ExpectNear(mini.worldToPixels().Apply({0.f, 0.f}), {1120.f, 90.f});  // drawing pixels run down
    EXPECT_EQ(Camera::main(), camera) << "the tagged camera stays the main one";
}

}  // namespace
}  // namespace Duskreach::Engine
