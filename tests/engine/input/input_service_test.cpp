/*
 * Checks the polled side of input: keys, mouse buttons, touches, connected gamepads and the last
 * used device kind. Scripted devices queue changes, and the next world step makes them the current
 * state together with the down and up edges, which last one frame. Most checks therefore stand
 * right after a Frame call. Device removal is different, as it is announced and cancels held
 * buttons without waiting for a frame.
 */
#include "engine/input/input_service.h"

#include "engine/input/input_actions.h"
#include "engine/input/scripted_input_device.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

class InputServiceTest : public ::testing::Test {
protected:
    void Frame() { world.Step(0.016f); }
    World world;
    InputService& input = world.GetService<InputService>();
};

TEST_F(InputServiceTest, AKeyGoesDownOnlyOnTheFrameItWasPressed) {
    ScriptedInputDevice keyboard(input, DeviceKind::Keyboard);
    keyboard.Press("escape");
    EXPECT_FALSE(input.GetKey("escape")) << "fed between frames, seen at the next frame";
    Frame();
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKey("escape"));
    Frame();
    EXPECT_FALSE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKey("escape"));
    keyboard.Release("escape");
    Frame();
    EXPECT_TRUE(input.GetKeyUp("escape"));
    EXPECT_FALSE(input.GetKey("escape"));

    // Both changes are queued before the frame. The down and up edges are both reported, while the
    // held state shows only the end result, which is up.
    keyboard.Press("tab");
    keyboard.Release("tab");
    Frame();
    EXPECT_TRUE(input.GetKeyDown("tab")) << "a tap inside one frame is not lost";
    EXPECT_TRUE(input.GetKeyUp("tab"));
    EXPECT_FALSE(input.GetKey("tab"));
}

TEST_F(InputServiceTest, ScriptedChangesLandOnTheirFrames) {
    ScriptedInputDevice mouse(input, DeviceKind::Mouse);
    // The last argument is the frame number on which the change lands. The position is given last
    // but lands first, on frame 2, so the order of these calls does not have to follow the frames.
    mouse.Press("leftButton", 3);
    mouse.Release("leftButton", 5);
    mouse.Set("position", Vec2{40.f, 30.f}, 2);
    std::vector<std::int64_t> downs, ups;
    for (int i = 0; i < 6; ++i) {
        Frame();
        // Frame numbers are collected instead of flags, so an edge that came a frame early, late
        // or twice would show in the lists.
        if (input.GetMouseButtonDown(0)) downs.push_back(world.clock().frameCount);
        if (input.GetMouseButtonUp(0)) ups.push_back(world.clock().frameCount);
        if (world.clock().frameCount == 2) {
            EXPECT_EQ(input.mousePosition(), (Vec2{40.f, 30.f}));
        }
    }
    EXPECT_EQ(downs, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(ups, (std::vector<std::int64_t>{5}));
    EXPECT_FALSE(input.GetMouseButton(0));
    // No later change moved the pointer, so the place set on frame 2 still holds after frame 6.
    EXPECT_EQ(input.pointerPosition(), (Vec2{40.f, 30.f}));
}

TEST_F(InputServiceTest, GamepadsComingAndGoingAreAnnouncedAndLetGoOfTheirButtons) {
    std::vector<std::string> changes;
    Engine::Connections listening;
    listening += input.deviceChanged.Subscribe([&](const InputDevice& d, InputDeviceChange c) {
        changes.push_back(std::string(c == InputDeviceChange::Added ? "added " : "removed ") + LayoutName(d.kind) + " " + d.name);
    });
    auto set = InputActionSet::FromJson(R"({"name": "UI", "maps": [{"name": "Commands", "actions": [{"name": "A", "type": "Button"}],
        "bindings": [{"path": "<Gamepad>/buttonSouth", "action": "A"}]}]})",
                                        input);
    // Without this the action would stay silent and the pad's removal would have nothing to
    // cancel.
    set->Enable();
    InputAction& a = set->GetMap("Commands").GetAction("A");
    std::vector<std::string> phases;
    listening += a.cancelled.Subscribe([&](const InputActionContext& c) { phases.push_back(ToString(c.phase)); });

    EXPECT_EQ(input.currentGamepad(), nullptr);
    {
        // The pad lives only inside this block. Leaving the block destroys it, which unplugs it
        // with the button still down.
        ScriptedInputDevice pad(input, DeviceKind::Gamepad, "Pad One");
        ASSERT_NE(input.currentGamepad(), nullptr);
        EXPECT_EQ(input.currentGamepad()->name, "Pad One");
        pad.Press("buttonSouth");
        Frame();
        EXPECT_TRUE(a.IsPressed());
    }
    // No frame has run since the pad went, so both the announcement and the cancel below come at
    // the moment of removal.
    EXPECT_EQ(changes, (std::vector<std::string>{"added Gamepad Pad One", "removed Gamepad Pad One"}));
    EXPECT_EQ(input.currentGamepad(), nullptr);
    // ToString spells the phase "Canceled", with one l, unlike the event it is raised on.
    EXPECT_EQ(phases, (std::vector<std::string>{"Canceled"})) << "an unplugged pad releases what it held";
    EXPECT_FALSE(a.IsPressed());
}

TEST_F(InputServiceTest, TheLastUsedDeviceIsTheOneAPersonLastPressedMovedOrTouched) {
    ScriptedInputDevice keyboard(input, DeviceKind::Keyboard);
    ScriptedInputDevice mouse(input, DeviceKind::Mouse);
    ScriptedInputDevice pad(input, DeviceKind::Gamepad);
    EXPECT_EQ(input.lastUsedKind(), DeviceKind::Keyboard) << "before anything is used";
    // One action by the user and the device kind expected after the next frame. Input state
    // carries over from row to row, so the rows depend on their order.
    struct Step {
        std::function<void()> act;
        DeviceKind expected;
        const char* what;
    };
    // The two rows that expect Keyboard after a gamepad change show what does not count: a stick
    // at 0.2 and a button being released. At 0.9 the stick counts. The touch is queued on the
    // service directly, with no touchscreen device made.
    const std::vector<Step> steps{
        {[&] { pad.Press("buttonSouth"); }, DeviceKind::Gamepad, "a gamepad button"},
        {[&] { keyboard.Press("q"); }, DeviceKind::Keyboard, "a key"},
        {[&] { pad.Set("leftStick", Vec2{0.f, 0.2f}); }, DeviceKind::Keyboard, "a stick resting off centre"},
        {[&] { pad.Release("buttonSouth"); }, DeviceKind::Keyboard, "a button let go"},
        {[&] { pad.Set("leftStick", Vec2{0.f, 0.9f}); }, DeviceKind::Gamepad, "a stick pushed"},
        {[&] { mouse.Set("position", Vec2{300.f, 200.f}); }, DeviceKind::Mouse, "the mouse moved"},
        {[&] { input.QueueTouch(1, {50.f, 50.f}, true); }, DeviceKind::Touchscreen, "a finger down"},
    };
    for (const Step& step : steps) {
        step.act();
        Frame();
        EXPECT_EQ(input.lastUsedKind(), step.expected) << step.what;
    }
}

TEST_F(InputServiceTest, TouchesCountWhileDownAndGoTheFrameAfterTheyEnd) {
    ScriptedInputDevice screen(input, DeviceKind::Touchscreen);
    screen.TouchDown(7, {10.f, 10.f});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.pointerPosition(), (Vec2{10.f, 10.f}));
    // A second TouchDown for a finger that is already down moves it: from (10, 10) to (14, 13)
    // gives the delta (4, 3). Finger 8 is new and therefore begins.
    screen.TouchDown(7, {14.f, 13.f});
    screen.TouchDown(8, {50.f, 50.f});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{4.f, 3.f}));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    // Nothing was fed for this frame, so finger 7 goes from Moved to Stationary.
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    screen.TouchUp(7, {14.f, 13.f});
    Frame();
    EXPECT_EQ(input.touchCount(), 2) << "an ended touch still counts on its last frame";
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    // Finger 8 was at index 1 and has moved up to 0. An index can change between frames, so a
    // touch has to be followed by its fingerId.
    EXPECT_EQ(input.GetTouch(0).fingerId, 8);
}

}  // namespace
}  // namespace Duskreach::Engine
