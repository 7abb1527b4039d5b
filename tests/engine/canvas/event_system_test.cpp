/*
 * Sends pointer input at screen points to the elements under them and checks who receives it. A
 * raycast lists the hits from the top down; canvas order, canvas groups and masks decide what is
 * in that list. Presses, moves and releases are followed by a world step before their effects are
 * read. The fixture puts one button in the centre of the root canvas and counts its clicks.
 */
#include "engine/canvas/event_system.h"

#include "engine/core/object.h"
#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

class EventSystemTest : public Testing::CanvasFixture {
protected:
    EventSystemTest() {
        button = &CreateButton(*root, "Play", RectTransform::At({0.5f, 0.5f}, {}, {300.f, 100.f}), "Play");
        button->onClick.AddListener([this] { ++clicks; });
    }
    // A full-screen panel over the button, in its own canvas group.
    CanvasGroup& Overlay(const CanvasGroupDef& group) {
        // Added after the button as its sibling, so it lies on top.
        Image& panel = CreatePanel(*root, "Overlay", RectTransform::Stretch(), {0.f, 0.f, 0.f, 0.8f});
        return panel.object().AddComponent<CanvasGroup>(group);
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, ClickOnAButtonRunsItsListeners) {
    Click(button->object());
    EXPECT_EQ(clicks, 1);
    button->onClick.RemoveAllListeners();
    Click(button->object());
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InvisibleGroupThatBlocksStopsTheClickUnderIt) {
    CanvasGroup& group = Overlay({.alpha = 0.f, .interactable = false, .blocksRaycasts = true});
    Click(button->object());
    EXPECT_EQ(clicks, 0) << "alpha 0 still blocks input";
    group.blocksRaycasts = false;
    Click(button->object());
    EXPECT_EQ(clicks, 1) << "a group that does not block lets the click through";
}

TEST_F(EventSystemTest, GroupThatIsNotInteractableDisablesTheButtonsInside) {
    CanvasGroup& group = button->object().AddComponent<CanvasGroup>(CanvasGroupDef{.interactable = false});
    Click(button->object());
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    // The group and the button each have their own switch, and a click needs both on.
    button->SetInteractable(false);
    Click(button->object());
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Click(button->object());
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RaycastListsWhatIsUnderAPointTopMostFirst) {
    Vec2 at = CenterOf(button->object());
    std::vector<RaycastResult> hits = events->RaycastAll(at);
    ASSERT_EQ(hits.size(), 1u) << "the label takes no hits";
    EXPECT_EQ(hits[0].object, &button->object());
    Canvas& top = CreateScreenCanvas(world, "Popup", 10);
    // Shares its centre with the button, so the same point now hits both.
    Image& popup = CreatePanel(top.object(), "Popup", RectTransform::At({0.5f, 0.5f}, {}, {50.f, 50.f}), Color::White());
    hits = events->RaycastAll(at);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &popup.object()) << "a higher canvas order is on top";
    EXPECT_TRUE(events->RaycastAll({2.f, 2.f}).empty());
}

// A batch answers from what it gathered when it opened; every answer must be the one a raycast
// of its own would give: masks inside masks (one leaving nothing), a group that lets hits through
// with a child group that ignores it, a turned element, a second canvas over the first.
TEST_F(EventSystemTest, ABatchFindsWhatSingleRaycastsFind) {
    Image& view = CreatePanel(*root, "View", RectTransform::At({0.5f, 0.5f}, {-200.f, 0.f}, {400.f, 300.f}), Color::White());
    view.object().AddComponent<RectMask>();
    Image& row = CreatePanel(view.object(), "Row", RectTransform::At({0.5f, 0.5f}, {150.f, 0.f}, {500.f, 80.f}), Color::White());
    Image& inner = CreatePanel(row.object(), "Inner", RectTransform::At({0.5f, 0.5f}, {-100.f, 0.f}, {120.f, 60.f}), Color::White());
    // Measured across from the view's centre, Inner covers -10 to 110 and Cell 0 to 200, so what
    // is left of Cell is 0 to 110, inside both masks.
    inner.object().AddComponent<RectMask>();
    CreatePanel(inner.object(), "Cell", RectTransform::At({0.5f, 0.5f}, {50.f, 0.f}, {200.f, 200.f}), Color::White());
    // Lies from 575 to 625 where the view ends at 200, so the two masks have nothing in common.
    // Lost comes back to the view's centre and must still not be hit.
    Image& away = CreatePanel(view.object(), "Away", RectTransform::At({0.5f, 0.5f}, {600.f, 0.f}, {50.f, 50.f}), Color::White());
    away.object().AddComponent<RectMask>();
    CreatePanel(away.object(), "Lost", RectTransform::At({0.5f, 0.5f}, {-600.f, 0.f}, {100.f, 100.f}), Color::White());
    Image& glass = CreatePanel(*root, "Glass", RectTransform::At({0.5f, 0.5f}, {250.f, -100.f}, {400.f, 400.f}), Color::White());
    glass.object().AddComponent<CanvasGroup>(CanvasGroupDef{.blocksRaycasts = false});
    Image& pane = CreatePanel(glass.object(), "Pane", RectTransform::At({0.5f, 0.5f}, {}, {200.f, 200.f}), Color::White());
    pane.object().AddComponent<CanvasGroup>(CanvasGroupDef{.ignoreParentGroups = true});
    // Turned by 30 degrees, the pane no longer fills its upright bounds, so a point in a corner of
    // those must miss it.
    pane.object().SetLocalRotationZ(30.f);
    Canvas& top = CreateScreenCanvas(world, "Popup", 5);
    CreatePanel(top.object(), "Popup", RectTransform::At({0.5f, 0.5f}, {100.f, 50.f}, {300.f, 300.f}), Color::White());

    // The single answers are gathered before the batch opens, since raycasts made while it lives
    // are answered from it. Both loops must visit the points in the same order, because at pairs
    // them by position.
    std::vector<std::vector<RaycastResult>> single;
    for (float x = 0.f; x <= 1280.f; x += 20.f)
        for (float y = 0.f; y <= 720.f; y += 20.f) single.push_back(events->RaycastAll({x, y}));
    std::size_t at = 0, hits = 0;
    // Needs a name: a temporary would be gone at the end of the statement.
    const RaycastBatch batch(*events);
    std::vector<RaycastResult> batched;
    for (float x = 0.f; x <= 1280.f; x += 20.f)
        for (float y = 0.f; y <= 720.f; y += 20.f) {
            events->RaycastAll({x, y}, batched);
            const std::vector<RaycastResult>& want = single[at++];
            hits += want.size();
            ASSERT_EQ(batched.size(), want.size()) << "at " << x << ", " << y;
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(batched[i].object, want[i].object) << "at " << x << ", " << y;
                EXPECT_EQ(batched[i].graphic, want[i].graphic);
                EXPECT_EQ(batched[i].canvas, want[i].canvas);
            }
        }
    // There are 65 x 37 = 2405 points, so more than 240 hits are needed; without this, empty lists
    // on both sides would pass.
    EXPECT_GT(hits, single.size() / 10) << "the points cross the elements";
}

TEST_F(EventSystemTest, PressAndReleaseOnDifferentElementsIsNoClick) {
    events->PointerDown(CenterOf(button->object()));
    events->PointerMove({5.f, 5.f});
    events->PointerUp({5.f, 5.f});
    world.Step(0.016f);
    EXPECT_EQ(clicks, 0);
}

// Takes drags and holds, to check what the event system sends.
class Pad : public Component, public PointerHandler {
public:
    unsigned pointerEvents() const override { return kPointerDown | kPointerHold | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerHold(PointerEventData& e) override { lastHold = e.holdTime, ++holds; }
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override { dragged += e.delta.x; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int holds = 0, begins = 0, ends = 0;
    float lastHold = 0.f, dragged = 0.f;
};

TEST_F(EventSystemTest, DragTakenByAParentCancelsTheButtonPressAndHoldsCountUp) {
    // A clear image still takes hits, which gives the pad something to be pressed on where the
    // button is not.
    root->AddComponent<Image>(ImageDef{.color = Color::Clear()});
    Pad& pad = root->AddComponent<Pad>();
    Vec2 at = CenterOf(button->object());
    events->PointerDown(at);
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(pad.holds, 0) << "the button took the press, not the pad";
    // The drag threshold lies between this move of 4 and the later one of 40.
    events->PointerMove(at + Vec2{4.f, 0.f});
    world.Step(0.1f);
    EXPECT_EQ(pad.begins, 0) << "below the drag threshold";
    // Move and release come before a single step, which has to begin, move and end the drag. The
    // distance is 40 - 4 = 36, because the delta runs from the position the step before had
    // already handled.
    events->PointerMove(at + Vec2{40.f, 0.f});
    events->PointerUp(at + Vec2{40.f, 0.f});
    world.Step(0.1f);
    EXPECT_EQ(pad.begins, 1);
    EXPECT_FLOAT_EQ(pad.dragged, 36.f);
    EXPECT_EQ(pad.ends, 1);
    EXPECT_EQ(clicks, 0);

    events->PointerDown({3.f, 3.f});  // on the pad only
    // The first step delivers the press, so only three of the four report a hold: 0.25, 0.5 and
    // 0.75 seconds.
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(pad.holds, 3);
    EXPECT_FLOAT_EQ(pad.lastHold, 0.75f);
}

}  // namespace
}  // namespace Duskreach::Engine
