/*
 * Checks how rectangles and layout groups turn into canvas units and screen pixels. Expected
 * values are worked out by hand from the 1920x1080 design and its scale at the current screen
 * size. Layout is asked for directly with UpdateLayout where a test needs it, so sizes and
 * positions can be read without stepping the world.
 */
#include "engine/canvas/rect_transform.h"

#include "engine/canvas/layout_group.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/render_service.h"
#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

// Compares each axis to within a hundredth of a unit, which absorbs float rounding from scales
// such as 2/3.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

class RectTransformTest : public Testing::CanvasFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // A 1920x1080 design at 1280x720: scale 2/3.
    Image& bar = CreatePanel(*root, "Bar", {.anchorMin = {0.f, 1.f}, .anchorMax = {1.f, 1.f}, .pivot = {0.5f, 1.f},
                                            .anchoredPosition = {0.f, -20.f}, .sizeDelta = {-40.f, 90.f}},
                             Color::White());
    RectTransform& rt = *bar.object().GetComponent<RectTransform>();
    // The anchors span the full width, so sizeDelta is added to it: 1920 - 40 = 1880. The anchors
    // meet in height, so there sizeDelta is the height itself.
    EXPECT_FLOAT_EQ(rt.rect().width, 1880.f);
    EXPECT_FLOAT_EQ(rt.rect().height, 90.f);
    Vec2 c[4];
    ASSERT_TRUE(rt.GetScreenCorners(c));
    ExpectNear(c[1], {20.f * 2.f / 3.f, 720.f - 20.f * 2.f / 3.f});   // top left; screen y runs up
    ExpectNear(c[3], {1280.f - 40.f / 3.f, 720.f - 110.f * 2.f / 3.f});  // bottom right

    // Anchored to the middle of the bar's left edge. The bar's 20 unit margin plus 45 puts the
    // point 65 units from the left, and 20 plus half of 90 puts it 65 from the top.
    Image& icon = CreatePanel(bar.object(), "Icon", RectTransform::At({0.f, 0.5f}, {45.f, 0.f}, {60.f, 60.f}), Color::White());
    EXPECT_TRUE(icon.object().GetComponent<RectTransform>()->ContainsScreenPoint({(20.f + 45.f) * 2.f / 3.f, 720.f - 65.f * 2.f / 3.f}));
}

TEST_F(RectTransformTest, RotationAndScaleTurnAboutThePivot) {
    Image& card = CreatePanel(*root, "Card", RectTransform::At({0.5f, 0.5f}, {}, {300.f, 150.f}), Color::White());
    card.object().SetLocalRotationZ(90.f);
    card.object().SetLocalScale({2.f, 2.f, 1.f});
    Vec2 c[4];
    ASSERT_TRUE(card.object().GetComponent<RectTransform>()->GetScreenCorners(c));
    // Bottom left (-150, -75) turns to (150, -150) at twice the size: right of and below the centre.
    ExpectNear(c[0], {640.f + 150.f * 2.f / 3.f, 360.f - 300.f * 2.f / 3.f});
}

TEST_F(RectTransformTest, ScalerMakesBothWindowSizesShowTheWholeDesign) {
    struct Case {
        IntSize screen;
        float scale;
    } cases[] = {{{1280, 720}, 2.f / 3.f}, {{1920, 1080}, 1.f}, {{2560, 1080}, 1.1547f}};
    // For 2560x1080 the width ratio is 4/3 and the height ratio 1; the expected scale is their
    // geometric mean, the square root of 4/3, or about 1.1547.
    for (const Case& c : cases) {
        auto* dev = new HeadlessGraphics(c.screen);
        // Swapping the device changes the screen size under a live canvas, which has to report the
        // new scale without a step in between. The service takes ownership of the device.
        world.GetService<RenderService>().SetDevice(std::unique_ptr<GraphicsDevice>(dev));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
        Vec2 size = canvas->size();
        EXPECT_NEAR(size.x * c.scale, c.screen.width, 0.5f);
        EXPECT_NEAR(size.y * c.scale, c.screen.height, 0.5f);
    }
}

TEST_F(RectTransformTest, LayoutGroupStacksRowsAndFitsItsContent) {
    ScrollRect& view = CreateScrollView(*root, "Quests", RectTransform::At({0.5f, 0.5f}, {}, {400.f, 300.f}));
    RectTransform* content = view.content();
    for (int i = 0; i < 5; ++i) CreatePanel(content->object(), "Row", RectTransformDef{.sizeDelta = {0.f, 100.f}}, Color::White());
    canvas->UpdateLayout();
    // Five rows and the four gaps of 4 between them make 516.
    EXPECT_FLOAT_EQ(content->rect().height, 5 * 100.f + 4 * 4.f);
    RectTransform* third = content->object().children()[2]->GetComponent<RectTransform>();
    // Two rows with their gaps take 208 units, and the position is that of the row's centre, 50
    // further down: -258.
    EXPECT_FLOAT_EQ(third->anchoredPosition().y, -(2 * 104.f + 50.f));
    EXPECT_FLOAT_EQ(third->rect().width, 400.f);

    EXPECT_FLOAT_EQ(view.verticalNormalizedPosition(), 1.f);
    // Position 1 is the top and 0 the bottom, where the content has moved up by what does not fit:
    // 516 - 300 = 216.
    view.SetVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 516.f - 300.f);
    // One notch up moves the content back by 40 units, to 176.
    events->Scroll(CenterOf(view.object()), {0.f, 1.f});
    world.Step(0.016f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 216.f - 40.f);
}

// Only the canvas a group is under, with every object down to it active, arranges it.
TEST_F(RectTransformTest, AGroupIsArrangedByItsOwnCanvasOnlyWhileItsWindowIsUp) {
    Image& window = CreatePanel(*root, "Window", RectTransform::At({0.5f, 0.5f}, {}, {400.f, 300.f}), Color::White());
    Object& list = world.CreateObject("List", &window.object());
    list.AddComponent<RectTransform>(RectTransform::Stretch());
    list.AddComponent<LayoutGroup>(LayoutGroupDef{.spacing = 10.f});
    for (int i = 0; i < 2; ++i) CreatePanel(list, "Row", RectTransformDef{.sizeDelta = {0.f, 50.f}}, Color::White());
    auto secondRowY = [&] { return list.children()[1]->GetComponent<RectTransform>()->anchoredPosition().y; };
    // Read before any layout has run; it is the value that must survive both updates that should
    // not touch the group.
    const float unarranged = secondRowY();
    Canvas& other = CreateScreenCanvas(world, "Other", 3);
    other.UpdateLayout();
    EXPECT_FLOAT_EQ(secondRowY(), unarranged) << "another canvas leaves it alone";
    window.object().SetActive(false);
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(secondRowY(), unarranged) << "a hidden window is not laid out";
    window.object().SetActive(true);
    canvas->UpdateLayout();
    // One row of 50 and the spacing of 10 come first, then half of the second row: -85.
    EXPECT_FLOAT_EQ(secondRowY(), -(60.f + 25.f));
}

}  // namespace
}  // namespace Duskreach::Engine
