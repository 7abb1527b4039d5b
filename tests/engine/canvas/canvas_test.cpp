/*
 * Steps a world whose device records draw calls, then checks what was drawn and in which order.
 * The fixture gives the render service a 1280 x 720 recorder and adds a camera; the tests build
 * canvases, step the world so that layout and drawing happen, and read the calls or a label's
 * layout. Elements are told apart by their red value, so a test that asks for the order must give
 * each its own.
 */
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
        // The service owns the device after the move; rec only borrows it and is good as long as
        // the service keeps it.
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
    // Even a sorting order of 30000 leaves the sprite under a screen canvas of order 0.
    world.CreateObject("hero").AddComponent<SpriteRenderer>(SpriteRendererDef{.sprite = {.color = Red(10)}, .sortingOrder = 30000});
    // HUD is created first but has the higher order, so creation order alone cannot give the
    // expected result.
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
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(rec->CountColor(Rgba8{200, 0, 0, 128}), 1);
    group.alpha = 0.f;
    world.Step(0.016f);
    // The first step drew the panel, so an empty list also relies on calls() holding just the
    // latest frame.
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
    // At 72 pixels to a world unit, the 2 units come out 144 pixels wide.
    EXPECT_NEAR(call.max.x - call.min.x, 2.f * 72.f, 0.5f) << "200 canvas units at scale 0.01 are 2 world units";
}

TEST_F(CanvasTest, LabelsLayOutTheirTextInTheRectangle) {
    Canvas& c = CreateScreenCanvas(world);
    Text& label = CreateLabel(c.object(), "Title", RectTransform::At({0.5f, 0.5f}, {}, {600.f, 100.f}),
                              TextDef{.text = "Dusk <color=#FF0000>reach</color>", .fontSize = 30.f});
    world.Step(0.016f);
    // The tag is not drawn but splits the text into two runs, one for each colour.
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{"Dusk ", "reach"}));
    EXPECT_EQ(label.layout().pixelSize, 20) << "30 design units at scale 2/3";
}

// The box is 400 x 66 pixels at scale 2/3; the headless font is 0.6 of the size wide and 1.2
// high per character.
TEST_F(CanvasTest, LabelsThatDoNotFitShrinkUntilTheyDo) {
    Canvas& c = CreateScreenCanvas(world);
    // The return type has to be written out: without it the lambda would deduce a Text by value,
    // not a reference to the label in the canvas.
    auto label = [&](const char* name, std::string text, bool shrink = true) -> Text& {
        return CreateLabel(c.object(), name, RectTransform::At({0.5f, 0.5f}, {}, {600.f, 100.f}),
                           TextDef{.text = std::move(text), .fontSize = 30.f, .shrinkToFit = shrink});
    };
    Text& fits = label("Fits", "Join the community");
    // At 20 pixels a character is 12 wide, so 33 fit in a line and these 83 take three lines of
    // 24: 72 is more than the 66 there are.
    Text& wraps = label("Wraps", "Join the Duskreach community and tell us how your climb went on its highest floors!");
    // One word has no place to wrap. At 11 pixels it is 60 x 6.6 = 396 wide; at 12 it would be
    // 432.
    Text& word = label("Word", std::string(60, 'W'));
    // At the lower limit of 10 pixels this is still 1200 wide, so it stays at that size and
    // overflows.
    Text& tooLong = label("TooLong", std::string(200, 'W'));
    Text& designed = label("Designed", std::string(60, 'W'), false);
    world.Step(0.016f);

    EXPECT_EQ(fits.layout().pixelSize, 20);
    for (const Text* t : {&wraps, &word}) {
        const TextLayout& l = t->layout();
        EXPECT_LT(l.pixelSize, 20) << t->text();
        EXPECT_LE(l.textSize.x, 400.5f) << t->text();
        EXPECT_LE(l.textSize.y, 67.f) << t->text();
    }
    EXPECT_GE(wraps.layout().lineCount, 2) << "it wraps first, and shrinks only what wrapping cannot hold";
    EXPECT_EQ(word.layout().pixelSize, 11) << "the largest size at which 60 characters fit 400 pixels";
    EXPECT_EQ(tooLong.layout().pixelSize, 10) << "never below half the size";
    EXPECT_EQ(designed.layout().pixelSize, 20);
}

// A label that shrinks again after a change reuses its layouts: nothing of the earlier text
// may stay in what it draws.
TEST_F(CanvasTest, AShrunkLabelGivenANewTextLaysItOutAsAFreshLabelWould) {
    Canvas& c = CreateScreenCanvas(world);
    auto label = [&](const char* name, std::string text) -> Text& {
        return CreateLabel(c.object(), name, RectTransform::At({0.5f, 0.5f}, {}, {600.f, 100.f}),
                           TextDef{.text = std::move(text), .fontSize = 30.f, .shrinkToFit = true});
    };
    const std::string wrapped = "Join the Duskreach community and tell us how your climb went on its highest floors!";
    // The texts ask different things of the kept layouts: one shrunk line, no shrinking, several
    // lines, the lower limit, two colours, and a line that fits at 14 pixels (45 x 8.4 = 378).
    const std::vector<std::string> texts = {std::string(60, 'W'), "Short", wrapped, std::string(200, 'W'),
                                            "Dusk <color=#FF0000>reach</color> " + wrapped, std::string(45, 'M')};
    // Starts with a text that has to shrink, and is stepped, so there are layouts to reuse before
    // the first change.
    Text& reused = label("Reused", wrapped);
    world.Step(0.016f);
    for (const std::string& text : texts) {
        reused.SetText(text);
        Text& fresh = label("Fresh", text);
        world.Step(0.016f);
        const TextLayout& a = reused.layout();
        const TextLayout& b = fresh.layout();
        EXPECT_EQ(a.pixelSize, b.pixelSize) << text;
        EXPECT_EQ(a.lineCount, b.lineCount) << text;
        EXPECT_EQ(a.textSize, b.textSize) << text;
        // Stops here on a difference, because the loop below indexes b by the size of a.
        ASSERT_EQ(a.runs.size(), b.runs.size()) << text;
        for (std::size_t i = 0; i < a.runs.size(); ++i) {
            EXPECT_EQ(a.runs[i].text, b.runs[i].text) << text;
            EXPECT_EQ(a.runs[i].position, b.runs[i].position) << text;
            EXPECT_EQ(a.runs[i].size, b.runs[i].size) << text;
            EXPECT_EQ(a.runs[i].color, b.runs[i].color) << text;
        }
        world.Destroy(fresh.object());
    }
}

}  // namespace
}  // namespace Duskreach::Engine
