/*
 * Checks that each action of UICommands is bound to a single gamepad control that no other action
 * shares. The test walks the actions in declaration order, actuates the control named by the
 * binding, steps a frame and reads every action, so a crossed binding shows up as a second action
 * moving. Declaration order and binding order are checked separately because they differ.
 */
#include "foundation/settings/ui_commands.h"

#include "engine/input/scripted_input_device.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

TEST(UICommandsTest, EachActionAnswersToExactlyOneGamepadControlOfItsOwn) {
    Engine::World world;
    Engine::InputService& input = world.GetService<Engine::InputService>();
    UICommands commands(input);
    EXPECT_EQ(commands.asset().name(), "UICommands");
    ASSERT_EQ(commands.asset().maps().size(), 1u);
    commands.Commands().Enable();
    Engine::ScriptedInputDevice pad(input, Engine::DeviceKind::Gamepad);

    const std::vector<std::string> names = {"LeftStick", "RightStick", "AButton", "BButton", "XButton", "YButton",
                                            "Up",        "Down",       "Right",   "Left",    "Start",   "Select",
                                            "LT1",       "LT2",        "LT3",     "RT1",     "RT2",     "RT3"};
    std::vector<std::string> declared;
    for (Engine::InputAction* a : commands.actions()) declared.push_back(a->name());
    EXPECT_EQ(declared, names);

    std::set<std::string> controls;
    for (Engine::InputAction* action : commands.actions()) {
        ASSERT_EQ(action->bindings().size(), 1u) << action->name();
        const std::string path = action->bindings()[0]->path;
        // With a start position of 0, rfind matches only at the beginning, so this is a test for
        // the prefix that is cut off below.
        ASSERT_EQ(path.rfind("<Gamepad>/", 0), 0u) << path;
        EXPECT_TRUE(controls.insert(path).second) << path << " is shared";

        // Actuating the control moves this action and no other.
        const std::string control = path.substr(std::string("<Gamepad>/").size());
        // Vector controls are pushed to (0, 1), so that they too read as more than zero below; the
        // others are simply pressed.
        if (action->expectedControlType() == "Vector2")
            pad.Set(control, Engine::Vec2{0.f, 1.f});
        else
            pad.Press(control);
        world.Step(0.016f);
        // Covers both directions at once: the actuated action must read above zero and each of the
        // others must not.
        for (Engine::InputAction* other : commands.actions())
            EXPECT_EQ(other->ReadValue<float>() > 0.f, other == action) << control << " moved " << other->name();
        if (action->expectedControlType() == "Vector2")
            pad.Set(control, Engine::Vec2{});
        else
            pad.Release(control);
        // Lets the release take effect, so the next control starts with this one at rest.
        world.Step(0.016f);
    }

    std::vector<std::string> bindingOrder;
    for (const Engine::InputBinding* b : commands.bindings()) bindingOrder.push_back(b->action);
    // Differs from the declared order: the two sticks come after RT3 here, and Left comes before
    // Right.
    EXPECT_EQ(bindingOrder, (std::vector<std::string>{"AButton", "BButton", "XButton", "YButton", "Start", "Select", "LT1",
                                                      "LT2", "LT3", "RT1", "RT2", "RT3", "LeftStick", "RightStick", "Up",
                                                      "Down", "Left", "Right"}));
}

}  // namespace
}  // namespace Duskreach::Foundation
