/*
 * Presses, drags and releases an on-screen stick and checks its value and the handle's place.
 * Pointer positions are in screen pixels, while the handle's offset is in canvas units.
 */
#include "engine/canvas/joystick.h"

#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

class JoystickTest : public Testing::CanvasFixture {
protected:
    JoystickTest() {
        Image& pad = CreatePanel(*root, "Stick", RectTransform::At({0.f, 0.f}, {200.f, 200.f}, {300.f, 300.f}), Color::White());
        stick = &pad.object().AddComponent<Joystick>();
        handle = &CreatePanel(pad.object(), "Handle", RectTransformDef{.sizeDelta = {80.f, 80.f}}, Color::Black());
        // The handle lies over the pad's centre, so it must let presses through to the pad that
        // carries the Joystick.
        handle->SetRaycastTarget(false);
        stick->SetHandle(handle->object().GetComponent<RectTransform>());
    }
    Joystick* stick = nullptr;
    Image* handle = nullptr;
};

TEST_F(JoystickTest, PressAndMoveGiveAValueInTheUnitCircleAndReleaseZeroesIt) {
    Vec2 c = CenterOf(stick->object());
    // Half the 300 unit pad at scale 2/3 is 100 pixels, so a press 50 pixels out gives 0.5.
    float radius = 150.f * 2.f / 3.f;  // screen pixels at 1280x720
    events->PointerDown(c + Vec2{radius * 0.5f, 0.f});
    world.Step(0.016f);
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-3f);
    events->PointerMove(c + Vec2{0.f, radius * 3.f});  // beyond the rim, upwards
    world.Step(0.016f);
    EXPECT_NEAR(stick->value().y, 1.f, 1e-3f);
    // The pointer is 300 pixels up, but the handle stops at the rim.
    EXPECT_NEAR(handle->object().GetComponent<RectTransform>()->anchoredPosition().y, 150.f, 1e-2f);
    events->PointerMove(c + Vec2{2.f, 0.f});  // inside the dead zone
    world.Step(0.016f);
    EXPECT_EQ(stick->value(), (Vec2{}));
    // No step between move and release: full left must not linger.
    events->PointerMove(c + Vec2{-radius, 0.f});
    events->PointerUp(c + Vec2{-radius, 0.f});
    world.Step(0.016f);
    EXPECT_EQ(stick->value(), (Vec2{}));
    EXPECT_FALSE(stick->isHeld());
}

}  // namespace
}  // namespace Duskreach::Engine
