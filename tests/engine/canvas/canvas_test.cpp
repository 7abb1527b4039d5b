#include "engine/canvas/canvas.h"

#include "engine/canvas/widget_builders.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/world.h"
#include "support/recording_graphics.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

using Testing::RecordingGraphics;

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() {
        auto dev = std::make_unique<RecordingGraphics>(IntSize{1280, 720});
        rec = dev.get();
        world.GetService<RenderService>().SetDevice(std::move(dev));
        world.CreateObject("Camera").AddComponent<Camera>();
    }
    int At(std::uint8_t red) const { return rec->IndexOfColor(Rgba8{red, 0, 0, 255}); }
    static Color Red(std::uint8_t red) { return {red / 255.f, 0.f, 0.f, 1.f}; }
    World world;
    RecordingGraphics* rec = nullptr;
};

TEST_F(CanvasTest, ScreenCanvasesDrawOverTheWorldInTheirOrderAndTreeOrder) {
    world.CreateObject("hero").AddComponent<SpriteRenderer>(SpriteRendererDef{.sprite = {.color = Red(10)}, .sortingOrder = 30000});
    Canvas& hud = CreateScreenCanvas(world, "HUD", 5);
    Canvas& under = CreateScreenCanvas(world, "Under", 0);
    Image& back = CreatePanel(hud.object(), "Back", RectTransform::Stretch(), Red(20));
    CreatePanel(back.object(), "Front", RectTransform::Stretch(), Red(30));
    CreatePanel(under.object(), "Low", RectTransform::Stretch(), Red(40));
    world.Step(0.016f);
    EXPECT_LT(At(10), At(40));
    EXPECT_LT(At(40), At(20)) << "the lower canvas order draws first";
    EXPECT_LT(At(20), At(30)) << "children draw over their parent";
}

TEST_F(CanvasTest, SiblingOrderDecidesWhatIsOnTop) {
    Canvas& c = CreateScreenCanvas(world);
    Image& a = CreatePanel(c.object(), "A", RectTransform::Stretch(), Red(10));
    CreatePanel(c.object(), "B", RectTransform::Stretch(), Red(20));
    a.object().SetAsLastSibling();
    world.Step(0.016f);
    EXPECT_LT(At(20), At(10));
    a.object().SetAsFirstSibling();
    world.Step(0.016f);
    EXPECT_LT(At(10), At(20));
}

TEST_F(CanvasTest, GroupAlphaFadesTheSubtreeAndZeroDrawsNothing) {
    Canvas& c = CreateScreenCanvas(world);
    Image& panel = CreatePanel(c.object(), "Panel", RectTransform::Stretch(), Red(200));
    CanvasGroup& group = panel.object().AddComponent<CanvasGroup>(CanvasGroupDef{.alpha = 0.5f});
    world.Step(0.016f);
    EXPECT_EQ(rec->CountColor(Rgba8{200, 0, 0, 128}), 1);
    group.alpha = 0.f;
    world.Step(0.016f);
    EXPECT_TRUE(rec->calls().empty());
}

TEST_F(CanvasTest, WorldCanvasSortsWithTheWorldRenderers) {
    Object& plate = world.CreateObject("Name plate");
    plate.SetLocalScale({0.01f, 0.01f, 1.f});
    plate.AddComponent<Canvas>(CanvasDef{.renderMode = RenderMode::WorldSpace, .sortingOrder = 5, .worldSize = {200.f, 50.f}});
    CreatePanel(plate, "Back", RectTransform::Stretch(), Red(20));
    world.CreateObject("below").AddComponent<SpriteRenderer>(SpriteRendererDef{.sprite = {.color = Red(10)}, .sortingOrder = 4});
    world.CreateObject("above").AddComponent<SpriteRenderer>(SpriteRendererDef{.sprite = {.color = Red(30)}, .sortingOrder = 6});
    world.Step(0.016f);
    EXPECT_LT(At(10), At(20));
    EXPECT_LT(At(20), At(30));
    const auto& call = rec->calls()[static_cast<std::size_t>(At(20))];
    EXPECT_NEAR(call.max.x - call.min.x, 2.f * 72.f, 0.5f) << "200 canvas units at scale 0.01 are 2 world units";
}

TEST_F(CanvasTest, LabelsLayOutTheirTextInTheRectangle) {
    Canvas& c = CreateScreenCanvas(world);
    Text& label = CreateLabel(c.object(), "Title", RectTransform::At({0.5f, 0.5f}, {}, {600.f, 100.f}),
                              TextDef{.text = "Dusk <color=#FF0000>reach</color>", .fontSize = 30.f});
    world.Step(0.016f);
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{"Dusk ", "reach"}));
    EXPECT_EQ(label.layout().pixelSize, 20) << "30 design units at scale 2/3";
}

}  // namespace
}  // namespace Duskreach::Engine
