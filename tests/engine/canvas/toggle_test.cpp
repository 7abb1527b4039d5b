/*
 * Checks when a toggle notifies, that its checkmark matches its state, and that a group keeps one
 * toggle on.
 */
#include "engine/canvas/toggle.h"

#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Engine {
namespace {

class ToggleTest : public Testing::CanvasFixture {};

TEST_F(ToggleTest, ClickAndCodeBothNotifyAndTheCheckmarkFollows) {
    Toggle& t = CreateToggle(*root, "Vibration", RectTransform::At({0.5f, 0.5f}, {}, {400.f, 50.f}), "Vibration", false);
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Click(t.object());
    EXPECT_TRUE(t.isOn());
    t.SetIsOn(false);
    // Turned on silently, so the record ends with the false before it, while the checkmark must
    // still appear.
    t.SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    Graphic* check = t.object().FindChild("Background")->FindChild("Checkmark")->GetComponent<Graphic>();
    EXPECT_TRUE(check->enabled());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    Object& tabs = root->world().CreateObject("Tabs", root);
    ToggleGroup& group = tabs.AddComponent<ToggleGroup>();
    Toggle& a = CreateToggle(*root, "A", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 50.f}), "A", true);
    Toggle& b = CreateToggle(*root, "B", RectTransform::At({0.5f, 0.5f}, {0.f, -100.f}, {200.f, 50.f}), "B", false);
    // The toggles join a group that sits on a separate object, not on their parent. They join with
    // exactly one on, and turning B on then switches A off.
    a.SetGroup(&group);
    b.SetGroup(&group);
    b.SetIsOn(true);
    EXPECT_FALSE(a.isOn());
    // B is the only one on, so this request is refused.
    b.SetIsOn(false);
    EXPECT_TRUE(b.isOn()) << "the group may not be left empty";
}

}  // namespace
}  // namespace Duskreach::Engine
