#pragma once
// The kind of an interface action; the interface sound player plays one sound per value.
namespace Duskreach::Foundation {

enum class UIActionType : int {
    None = 0,
    Open = 1,
    Close = 2,
    Use = 3,
    Equip = 4,
    Unequip = 5,
    Drop = 6,
    Move = 7,
    Select = 8,
    Click = 9,
    Error = 10,
    Confirm = 11,
    Cancel = 12,
    Swap = 13,
    Purchase = 14,
    Unsufficient = 15,
    OpenBenchwork = 16,
    CloseBenchwork = 17,
    CharacterChanged = 18,
    Increase = 19,
    Decrease = 20,
    Sale = 21,
    Success = 22,
    Failure = 23,
};

}  // namespace Duskreach::Foundation
