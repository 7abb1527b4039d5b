#pragma once
// The short names a button shows for the controls bound to an action: "Q" for "<Keyboard>/q",
// "LB" for "<Gamepad>/leftShoulder", "RMB" for "<Mouse>/rightButton".
#include "engine/input/input_service.h"

#include <string>
#include <string_view>

namespace Duskreach::Engine {
class InputAction;
}

namespace Duskreach::UI {

// The short name of one binding path; the control's own name, capitalised, when it has no short one.
std::string ControlLabel(std::string_view path);
// The first binding of the action on that kind of device (the keyboard stands with the mouse);
// empty when the device has none, or for a touch screen, whose buttons are the controls.
std::string ActionLabel(const Engine::InputAction& action, Engine::DeviceKind kind);

}  // namespace Duskreach::UI
