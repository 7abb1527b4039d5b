/*
 * Renders small scenes into a recording device and checks which draw calls arrive, and in what
 * order. The fixture gives the world's RenderService the recorder and adds a camera; a test then
 * builds objects, steps the world, which draws a frame, and looks up the recorded calls. Each box
 * has its own shade of red, so its place in the call list can be found by colour. The list holds
 * one frame at a time, so a test can change the scene, step again and compare.
 */
#include "engine/render/render_service.h"

#include "engine/render/camera.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/light_2d.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/world.h"
#include "support/log_capture.h"
#include "support/recording_graphics.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

using Testing::RecordingGraphics;

class RenderServiceTest : public ::testing::Test {
protected:
    RenderServiceTest() {
        auto dev = std::make_unique<RecordingGraphics>(IntSize{800, 600});
        // The raw pointer is taken before the device moves into the service, which owns it from
        // then on.
        rec = dev.get();
        world.GetService<RenderService>().SetDevice(std::move(dev));
        Object& cam = world.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
    }

    // A box with a colour that names it in the recording.
    SpriteRenderer& Box(std::uint8_t red, int order, int layer = 0, Object* parent = nullptr) {
        Object& o = world.CreateObject("box", parent);
        SpriteRendererDef def;
        // The red must survive the trip through float and back to 8 bits, because At() looks for
        // exactly that colour. Boxes compared in one test need different reds.
        def.sprite.color = Color{red / 255.f, 0.f, 0.f, 1.f};
        def.sortingOrder = order;
        def.sortingLayer = layer;
        return o.AddComponent<SpriteRenderer>(def);
    }
    // The index of the box's call in the frame, or -1 if it was not drawn. A smaller index was
    // drawn earlier and so lies underneath.
    int At(std::uint8_t red) const { return rec->IndexOfColor(Rgba8{red, 0, 0, 255}); }

    World world;
    RecordingGraphics* rec = nullptr;
};

TEST_F(RenderServiceTest, DrawsByLayerThenOrderThenEnableOrder) {
    Box(10, 5);
    Box(20, -1);
    Box(30, 5);
    Box(40, -100, 1);
    world.Step(0.016f);
    ASSERT_GE(At(10), 0);
    EXPECT_LT(At(20), At(10));
    EXPECT_LT(At(10), At(30)) << "equal orders keep the order they were enabled in";
    EXPECT_LT(At(30), At(40)) << "a higher sorting layer draws above any order";
}

TEST_F(RenderServiceTest, ReEnabledRendererDrawsAfterItsEqualsAndDisabledOnesAreSkipped) {
    SpriteRenderer& a = Box(10, 0);
    Box(20, 0);
    a.SetEnabled(false);
    world.Step(0.016f);
    EXPECT_EQ(At(10), -1);
    // Enabling gives the renderer a new place among its equals: box 10 was made first but now
    // draws after box 20.
    a.SetEnabled(true);
    world.Step(0.016f);
    EXPECT_LT(At(20), At(10));
}

TEST_F(RenderServiceTest, SortingGroupSortsItsChildrenAsOneUnit) {
    Object& group = world.CreateObject("floating text");
    // 16390 lies above box 30's order of 9000, while both children's own orders, -5 and 100, lie
    // below it. Only sorting by the group's order can put them on top.
    group.AddComponent<SortingGroup>(16390);
    Box(10, -5, 0, &group);
    Box(20, 100, 0, &group);
    Box(30, 9000);
    world.Step(0.016f);
    EXPECT_LT(At(30), At(10)) << "the group's order, not the child's, places it";
    EXPECT_LT(At(10), At(20)) << "inside the group the children's own orders apply";
}

// Which group a renderer sorts with follows the hierarchy and the groups' state from frame to
// frame: a group turned on or off, a renderer moved under or out of one, a nearer group.
TEST_F(RenderServiceTest, SortingGroupFollowsChangesBetweenFrames) {
    Object& group = world.CreateObject("floating text");
    SortingGroup& g = group.AddComponent<SortingGroup>(16390);
    SpriteRenderer& inside = Box(10, -5, 0, &group);
    SpriteRenderer& outside = Box(20, 0);
    // Box 30 is the yardstick: a box that sorts by its own order (-5 or 0) draws before its 9000,
    // one that sorts with a group at 16390 draws after it.
    Box(30, 9000);
    world.Step(0.016f);
    ASSERT_LT(At(30), At(10));

    g.SetEnabled(false);
    world.Step(0.016f);
    EXPECT_LT(At(10), At(30)) << "a disabled group leaves its children to their own orders";
    g.SetEnabled(true);
    world.Step(0.016f);
    EXPECT_LT(At(30), At(10)) << "and enabled again it takes them back";

    outside.object().SetParent(&group);
    world.Step(0.016f);
    EXPECT_LT(At(30), At(20)) << "a renderer moved under the group sorts with it";
    inside.object().SetParent(nullptr);
    world.Step(0.016f);
    EXPECT_LT(At(10), At(30)) << "one moved out sorts by itself";

    // Box 20 leaves the inactive group for one created after it, so the group it sorts with has to
    // be looked up anew and not kept from an earlier frame.
    group.SetActive(false);
    Object& late = world.CreateObject("late text");
    late.AddComponent<SortingGroup>(16390);
    outside.object().SetParent(&late);
    world.Step(0.016f);
    EXPECT_LT(At(30), At(20)) << "a group added later";

    Object& nearer = world.CreateObject("nearer", &late);
    nearer.AddComponent<SortingGroup>(16390).SetEnabled(false);
    // The search upward stops at the first group, on or off. The disabled one hides the enabled
    // group above it, so box 20 falls back to its own order 0, below 9000.
    outside.object().SetParent(&nearer);
    world.Step(0.016f);
    EXPECT_LT(At(20), At(30)) << "the nearest group decides, even when it is off";
}

TEST_F(RenderServiceTest, CameraCullingMaskHidesLayers) {
    SpriteRenderer& hidden = Box(10, 0);
    hidden.object().SetLayer(3);
    Box(20, 0);
    // Clears bit 3 alone, so layer 3 disappears while box 20 keeps drawing.
    world.FindObjectOfType<Camera>()->SetCullingMask(~(1u << 3));
    world.Step(0.016f);
    EXPECT_EQ(At(10), -1);
    EXPECT_GE(At(20), 0);
}

TEST_F(RenderServiceTest, OffscreenSpritesAreNotDrawn) {
    SpriteRenderer& far = Box(10, 0);
    far.object().SetPosition({100.f, 0.f, 0.f});
    world.Step(0.016f);
    EXPECT_EQ(At(10), -1);
}

TEST_F(RenderServiceTest, HitFlashAndFadeChangeTheDrawnColour) {
    SpriteRenderer& s = Box(10, 0);
    s.material()->SetFloat("_HitEffectBlend", 1.f);
    world.Step(0.016f);
    EXPECT_GE(rec->IndexOfColor(Rgba8{255, 255, 255, 255}), 0);
    // The flash goes back to 0 first, so that the fade alone accounts for the empty frame.
    s.material()->SetFloat("_HitEffectBlend", 0.f);
    s.material()->SetFloat("_FadeAmount", 1.f);
    world.Step(0.016f);
    EXPECT_TRUE(rec->calls().empty()) << "a fully faded sprite draws nothing";
}

TEST_F(RenderServiceTest, PostProcessingOverlayDrawsOnlyWhatIsActive) {
    Object& v = world.CreateObject("volume");
    PostProcessVolume& volume = v.AddComponent<PostProcessVolume>();
    world.Step(0.016f);
    std::size_t plain = rec->calls().size();
    volume.vignette.active = true;
    volume.vignette.intensity = 0.5f;
    world.Step(0.016f);
    EXPECT_GT(rec->calls().size(), plain);
    // The vignette is still active here: a weight of 0 must be enough to bring the call count back
    // to that of the plain frame.
    volume.weight = 0.f;
    world.Step(0.016f);
    EXPECT_EQ(rec->calls().size(), plain);
}

TEST_F(RenderServiceTest, SectorsAndLightsDrawAndALightAtZeroIsOff) {
    SpriteRenderer& cone = Box(10, 0);
    Sprite look = cone.sprite();
    look.shape = Shape::Sector;
    look.sectorDegrees = 60.f;
    look.size = {4.f, 4.f};
    cone.SetSprite(look);
    Light2D& light = world.CreateObject("torch").AddComponent<Light2D>(Light2DDef{.color = {0.f, 0.f, 1.f, 1.f}});
    world.Step(0.016f);
    const auto& call = rec->calls()[static_cast<std::size_t>(At(10))];
    // The view is 800 pixels wide and centred on the cone's position, x = 400. A shape 4 units
    // wide and centred there would reach left of it; the sector must not, give or take a pixel.
    EXPECT_GT(call.min.x, 399.f) << "a sector opens along +x from its centre";
    EXPECT_EQ(rec->calls().size(), 2u);
    // The two calls were the cone and the light; at intensity 0 the light's call goes and the
    // cone's stays.
    light.SetIntensity(0.f);
    world.Step(0.016f);
    EXPECT_EQ(rec->calls().size(), 1u);
}

TEST_F(RenderServiceTest, AHeadlessDeviceGetsNoTrianglesButTheDrawOrderStays) {
    Box(10, 0);
    Box(20, 1);
    world.Step(0.016f);
    ASSERT_GT(rec->stats().triangles, 0);
    RenderService& render = world.GetService<RenderService>();
    // The swap hands the service a new device, so from here on the results are read from the
    // service and no longer through rec.
    render.SetDevice(std::make_unique<HeadlessGraphics>(IntSize{800, 600}));
    world.Step(0.016f);
    EXPECT_EQ(render.lastFrameStats().triangles, 0) << "nothing to show: nothing built";
    EXPECT_EQ(render.lastDrawOrder().size(), 2u);
}

TEST_F(RenderServiceTest, ScreenshotWithoutPixelsIsReportedNotWritten) {
    Testing::LogCapture log;
    // written starts as true, so the false checked below can only come from the callback, which
    // must run on failure as well.
    bool called = false, written = true;
    world.GetService<RenderService>().RequestScreenshot("/nonexistent/shot.png", [&](bool ok) {
        called = true;
        written = ok;
    });
    world.Step(0.016f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not written"));
}

}  // namespace
}  // namespace Duskreach::Engine
