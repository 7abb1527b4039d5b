/*
 * Checks how input bindings become button labels, first from a bare path and then from an action
 * on a given device. The second case uses a small action set read from JSON, with one action bound
 * on two devices and one on the keyboard alone.
 */
#include "ui/control_labels.h"

#include "engine/core/world.h"
#include "engine/input/input_actions.h"

#include <memory>

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

TEST(ControlLabelsTest, BindingPathsReadAsTheShortNamesOnTheButtons) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Keyboard>/q", "Q"},          {"<Keyboard>/space", "Space"}, {"<Gamepad>/leftShoulder", "LB"},
        {"<Gamepad>/rightShoulder", "RB"}, {"<Gamepad>/rightTrigger", "RT"}, {"<Mouse>/rightButton", "RMB"},
        {"<Keyboard>/f1", "F1"},        {"<Gamepad>/dpad/up", "Up"},
    };
    // The path is added to a failure, since several cases share this line. For the d-pad only the
    // last part of the path is shown.
    for (const auto& [path, label] : cases) EXPECT_EQ(ControlLabel(path), label) << path;
}

TEST(ControlLabelsTest, AnActionShowsItsFirstBindingOnTheDeviceOrNothing) {
    Engine::World world;
    std::unique_ptr<Engine::InputActionSet> set = Engine::InputActionSet::FromJson(R"({
        "name": "Test", "maps": [{"name": "Combat", "actions": [{"name": "SkillC", "type": "Button"},
                                                             {"name": "SkillD", "type": "Button"}],
        "bindings": [{"path": "<Keyboard>/r", "action": "SkillC"}, {"path": "<Gamepad>/rightTrigger", "action": "SkillC"},
                     {"path": "<Keyboard>/t", "action": "SkillD"}]}]})",
                                                                                   world.GetService<Engine::InputService>());
    // Actions are found by map name, slash and action name.
    Engine::InputAction& c = *set->FindAction("Combat/SkillC", true);
    Engine::InputAction& d = *set->FindAction("Combat/SkillD", true);
    EXPECT_EQ(ActionLabel(c, Engine::DeviceKind::Keyboard), "R");
    EXPECT_EQ(ActionLabel(c, Engine::DeviceKind::Mouse), "R") << "the keyboard stands with the mouse";
    EXPECT_EQ(ActionLabel(c, Engine::DeviceKind::Gamepad), "RT");
    EXPECT_EQ(ActionLabel(d, Engine::DeviceKind::Gamepad), "") << "no gamepad button casts it";
    // SkillC has two bindings but none for touch, so the label is empty and no other device's key
    // is borrowed.
    EXPECT_EQ(ActionLabel(c, Engine::DeviceKind::Touchscreen), "");
}

}  // namespace
}  // namespace Duskreach::UI
