#pragma once
// The gamepad buttons the interface command router passes on.
namespace Duskreach::UI {

enum class ControllerButton : int {
    None = 0,
    AButton = 1,
    BButton = 2,
    XButton = 3,
    YButton = 4,
    L1Button = 5,
    R1Button = 6,
    L2Button = 7,
    R2Button = 8,
    L3Button = 9,
    R3Button = 10,
    StartButton = 11,
    SelectButton = 12,
    DPadUp = 13,
    DPadDown = 14,
    DPadLeft = 15,
    DPadRight = 16,
};

}  // namespace Duskreach::UI
