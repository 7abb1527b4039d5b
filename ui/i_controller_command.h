#pragma once
// A gamepad command the interface command router can hold.
namespace Duskreach::UI {

class IControllerCommand {
public:
    virtual ~IControllerCommand() = default;
};

}  // namespace Duskreach::UI
