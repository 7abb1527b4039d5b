// The glyph tree screen's pan and zoom rules: opening it puts the tree back at scale 1 on the
// origin, a press on empty space closes the details, a node tapped as a drag ends is not chosen,
// and the zoom keeps the tree covering the window.
#include "glyphs/glyph_tree_screen.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/pan_zoom_view.h"
#include "glyph_test_tree.h"
#include "glyphs/glyph_paths_manager.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs {
namespace {

using Foundation::GameStaticEvents;
using Meta::CharacterClass;

// A Warrior with one path of a single layer and two nodes. SetUp ends with the screen already
// shown, so the tests start from an open tree.
struct GlyphTreeScreen : ::testing::Test {
    Engine::World world;
    GlyphsTreeUI* screen = nullptr;

    void SetUp() override {
        // The account hooks are static and outlive a test, so they are emptied here and again in
        // TearDown.
        GlyphPathsManager::account = {};
        GlyphPathsManager::account.unlockedClasses = [] { return std::vector<CharacterClass>{CharacterClass::Warrior}; };
        GlyphPathsManager& manager = GlyphPathsManager::Instance();
        auto path = Testing::GlyphPath(CharacterClass::Warrior, GlyphPathType::PathOfValor,
                                       {Testing::GlyphLayer(0, 1, {Testing::GlyphNode("a-guid"), Testing::GlyphNode("b-guid", 3, 1)})});
        manager.UseDesignerData({.glyphPointsCeiling = 3, .glyphLevels = {100.f, 250.f, 450.f}, .glyphPaths = {path}});
        manager.SetCurrentClass(CharacterClass::Warrior);
        // Half of the 100 that the first level takes, which gives the experience bar a fill of
        // 0.5.
        manager.AddGlyphExp(50.f);
        screen = &BuildGlyphTreeScreen(world.CreateObject("Town"));
        world.Step(0.02f);
        screen->Show();
        world.Step(0.3f);
    }
    void TearDown() override { GlyphPathsManager::account = {}; }
    // False both when there is no details object and when it is inactive.
    bool DetailsShown() { return screen->details && screen->details->activeSelf(); }
};

TEST_F(GlyphTreeScreen, APressOnEmptySpaceClosesTheDetailsAndATapEndingADragChoosesNothing) {
    ASSERT_EQ(screen->nodes().size(), 2u);
    EXPECT_FLOAT_EQ(screen->glyphExpBar->fillAmount(), 0.5f) << "50 of the first level's 100";
    screen->SelectNode(0);
    EXPECT_TRUE(DetailsShown());
    GameStaticEvents::InvokePointDownEmptyEvent({10.f, 10.f});
    EXPECT_FALSE(DetailsShown());

    // The tap comes while the dragging flag is up. The same call on the same node succeeds after
    // the drag, so it is the drag that blocked it and not the node.
    GameStaticEvents::InvokeCanvasDraggingEvent(true);
    screen->SelectNode(1);
    GameStaticEvents::InvokeCanvasDraggingEvent(false);
    EXPECT_FALSE(DetailsShown()) << "the tap that ended the drag";
    screen->SelectNode(1);
    EXPECT_TRUE(DetailsShown());
}

TEST_F(GlyphTreeScreen, TheZoomKeepsTheTreeCoveringTheWindowAndOpeningAgainStartsAfresh) {
    Foundation::PanZoomView& view = *screen->view;
    // Five is far more than the whole zoom range, so both calls end on a limit rather than near
    // it.
    view.Zoom(-5.f);
    EXPECT_FLOAT_EQ(view.scale(), view.minZoom());
    EXPECT_GT(view.minZoom(), 0.5f) << "never smaller than the window";
    view.Zoom(5.f);
    EXPECT_FLOAT_EQ(view.scale(), Foundation::PanZoomView::kMaxZoom);
    view.Pan({5000.f, 5000.f});
    // 60 steps of 0.02 give the view 1.2 s to move. The pan asks for more than the tree can
    // travel, so only the direction is checked, not the distance.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_GT(view.position().x, 0.f);
    screen->Hide();
    world.Step(0.3f);
    // The scale was at its maximum and the position off the origin, so a reset is visible. No step
    // follows before the checks: Show itself has to put the view back, and to exact values.
    screen->Show();
    EXPECT_EQ(view.scale(), 1.f);
    EXPECT_EQ(view.position().x, 0.f);
    EXPECT_EQ(view.position().y, 0.f);
}

}  // namespace
}  // namespace Duskreach::Glyphs
