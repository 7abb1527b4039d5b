#pragma once
// A gamepad command receiver of the interface command router: a screen that wants the sticks and
// buttons pushes itself with GameStaticEvents::InvokeControllerCommandAddEvent and pops itself
// with InvokeControllerCommandRemoveEvent; only the top of the stack hears them.
#include "engine/core/math.h"
#include "ui/controller_button.h"

#include <string>

namespace Duskreach::UI {

class IControllerCommand {
public:
    virtual ~IControllerCommand() = default;
    virtual void OnLeftStick(Engine::Vec2 /*value*/) {}
    virtual void OnRightStick(Engine::Vec2 /*value*/) {}
    // The hint shown beside a stick, and where it goes.
    virtual std::string GetStickText(bool /*isLeftStick*/) { return {}; }
    virtual void PositionStick(bool /*isLeftStick*/) {}
    virtual void OnButtonDown(ControllerButton /*button*/) {}
    virtual void OnButtonUp(ControllerButton /*button*/) {}
    virtual void OnButtonHold(ControllerButton /*button*/) {}
    // The hint shown beside a button, and where it goes.
    virtual std::string GetButtonText(ControllerButton /*button*/) { return {}; }
    virtual void PositionButton(ControllerButton /*button*/) {}
};

}  // namespace Duskreach::UI
