/*
 * Names the three button states that passive tooltip events carry.
 */
#pragma once
namespace Duskreach::UI {

enum class ButtonStates : int { Down = 0, Pressed = 1, Up = 2 };

}  // namespace Duskreach::UI
