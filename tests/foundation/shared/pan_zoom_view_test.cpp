// The pan and zoom view: the zoom floor where the content covers the window, the clamped
// targets, and a drag that moves the content with the pointer and reports itself.
#include "foundation/shared/pan_zoom_view.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Foundation {
namespace {

using Engine::Vec2;

TEST(PanZoomViewMathTest, ZoomOutStopsWhereTheContentCoversTheWindow) {
    // The floor is the larger of the two window-to-content ratios. Here 1920/2400 = 0.8 beats
    // 1080/1500 = 0.72, and at 0.72 the content would be 1728 wide and leave a gap across.
    EXPECT_FLOAT_EQ(PanZoomView::MinZoom({1920.f, 1080.f}, {2400.f, 1500.f}), 0.8f);
    // Content shorter than the window pushes the floor above 1: 1080/900 = 1.2 wins over 1920/4000
    // = 0.48.
    EXPECT_FLOAT_EQ(PanZoomView::MinZoom({1920.f, 1080.f}, {4000.f, 900.f}), 1.2f);
}

TEST(PanZoomViewMathTest, TargetsStayInsideTheContentLessTheTolerance) {
    // The room on an axis is half of what the scaled content has beyond the window, less the
    // tolerance of 40. At scale 0.8 the content is 1920 by 1200, so y gets (120-40)/2 = 40, while
    // x would get (0-40)/2 and is held at 0 instead of going negative.
    struct Case {
        Vec2 target;
        float scale;
        Vec2 expected;
    } cases[] = {
        {{5000.f, -5000.f}, 1.f, {220.f, -190.f}},  // (|1920-2400|-40)/2, (|1080-1500|-40)/2
        {{100.f, 50.f}, 1.f, {100.f, 50.f}},
        {{5000.f, 5000.f}, 0.8f, {0.f, 40.f}},  // the content just covers the window across: no room left that way
    };
    for (const Case& c : cases) {
        const Vec2 v = PanZoomView::ClampTarget(c.target, {1920.f, 1080.f}, {2400.f, 1500.f}, c.scale, 40.f);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    }
}

TEST(PanZoomViewTest, ADragMovesTheContentWithThePointerAndAPressOnTheViewIsOnEmptySpace) {
    Engine::World world;
    Engine::Object& root = world.CreateObject("View");
    auto& view = root.AddComponent<PanZoomView>();
    view.mask = &root.AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.sizeDelta = {1920.f, 1080.f}});
    view.content = &world.CreateObject("Content", &root).AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.sizeDelta = {2400.f, 1500.f}});
    // With a step of 1 the view reaches its target within one world step, which the exact
    // comparisons below depend on.
    view.smoothStep = 1.f;
    view.Reset();
    world.Step(0.02f);
    std::vector<Vec2> empty;
    std::vector<bool> dragging;
    Engine::Connection a = GameStaticEvents::OnPointDownEmpty.Subscribe([&](Vec2 at) { empty.push_back(at); });
    Engine::Connection b = GameStaticEvents::OnCanvasDragging.Subscribe([&](bool on) { dragging.push_back(on); });

    Engine::PointerEventData e;
    e.position = {900.f, 500.f};
    view.OnPointerDown(e);
    // The pointer has gone 100 right and 200 down since the press. The 100 fits within the limit
    // of 220, the -200 does not fit within -190.
    e.position = {1000.f, 300.f};
    view.OnDrag(e);
    world.Step(0.02f);
    EXPECT_EQ(view.position().x, 100.f);
    EXPECT_EQ(view.position().y, -190.f) << "200 down, held at the border less the tolerance";
    e.position = {5000.f, 300.f};
    view.OnDrag(e);
    view.OnEndDrag(e);
    world.Step(0.02f);
    EXPECT_EQ(view.position().x, 220.f);
    EXPECT_EQ(empty.size(), 1u);
    // Each of the two drag calls reports true and the end of the drag reports false; the press
    // adds nothing here.
    EXPECT_EQ(dragging, (std::vector<bool>{true, true, false}));

    // A zoom far past the floor lands on it at once, before a step. The position follows in the
    // next step, whereas Reset puts both back without one.
    view.Zoom(-5.f);
    EXPECT_FLOAT_EQ(view.scale(), 0.8f);
    world.Step(0.02f);
    EXPECT_EQ(view.position().x, 0.f) << "at the floor the content has no room left across";
    view.Reset();
    EXPECT_EQ(view.scale(), 1.f);
    EXPECT_EQ(view.position().x, 0.f);
}

}  // namespace
}  // namespace Duskreach::Foundation
