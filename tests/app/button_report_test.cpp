#include "app/button_report.h"

#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::App {
namespace {

using Engine::RectTransform;

class ButtonReportTest : public Testing::CanvasFixture {};

// The report names what a click would reach, at window pixels from the top left: not a button
// that is switched off, greyed out or under a panel.
TEST_F(ButtonReportTest, NamesTheButtonsAClickWouldReachWithTheirCentresFromTheTopLeft) {
    EXPECT_EQ(ButtonReport::Describe(world), "Buttons shown:");
    // Canvas units from a 1920x1080 design on a 1280x720 screen: two thirds.
    Engine::CreateButton(*root, "Start", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {300.f, 90.f}), "Start");
    Engine::CreateButton(*root, "GiveUp", RectTransform::At({0.f, 1.f}, {300.f, -150.f}, {300.f, 90.f}), "Give up");
    Engine::CreateButton(*root, "Off", RectTransform::At({0.5f, 0.f}, {0.f, 100.f}, {300.f, 90.f}), "Off")
        .object()
        .SetActive(false);
    Engine::CreateButton(*root, "Grey", RectTransform::At({0.5f, 0.f}, {0.f, 300.f}, {300.f, 90.f}), "Grey")
        .SetInteractable(false);
    Engine::CreateButton(*root, "Covered", RectTransform::At({1.f, 0.f}, {-300.f, 150.f}, {300.f, 90.f}), "Covered");
    Engine::CreatePanel(*root, "Cover", RectTransform::At({1.f, 0.f}, {-300.f, 150.f}, {400.f, 200.f}),
                        Engine::Color::Black());
    world.Step(1.f / 60.f);
    EXPECT_EQ(ButtonReport::Describe(world), "Buttons shown: Start @ 640,360 | Give up @ 200,100");
}

}  // namespace
}  // namespace Duskreach::App
