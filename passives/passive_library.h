#pragma once
// Every passive asset of the data folder (label "Passive"), found by passiveID. Read once, on
// first use.
#include "passives/passive_ability.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Passives {

class PassiveLibrary {
public:
    // None for an id no asset carries.
    static std::shared_ptr<const PassiveAbility> Find(const std::string& passiveID);
    static const std::vector<std::shared_ptr<const PassiveAbility>>& All();
    // Forgets what was read; the next use reads the data folder again.
    static void Reset();
};

}  // namespace Duskreach::Passives
