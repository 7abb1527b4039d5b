#pragma once
// The texts of the attack-details window: one combo step's description, a step's description
// with its per-hit bonuses, and the differences between the character's step and the class's
// base step of the same number. Words come from the string tables; numbers from the steps'
// damage records. Each line ends with a line break.
#include "combat/combo_data_so.h"

#include <map>
#include <string>
#include <vector>

namespace Duskreach::Combat {

std::string ComboDescription(const ComboDataSO& step);
// Empty (with the error logged) when the character has no step of that number.
std::string ComboDataDetails(const std::map<int, ComboDataSO>& steps, int index);
// The base step is the first of the class's steps with that number. Empty (logged) when either
// step is missing.
std::string ComboUpgrades(const std::map<int, ComboDataSO>& steps, const std::vector<const ComboDataSO*>& baseSteps,
                          int index);

}  // namespace Duskreach::Combat
