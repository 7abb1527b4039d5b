#pragma once
// The player's combat action state.
namespace Duskreach::Combat {

enum class ActionState : int {
    None = 0,
    ActionStart = 1,
    ActionComplete = 2,
};

}  // namespace Duskreach::Combat
