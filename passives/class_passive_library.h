#pragma once
// The class passives: read by address from the data folder, once, and run on the character
// whenever it is set up. Not offered, graded or saved like the blessings.
#include "passives/passive_ability.h"

#include <memory>
#include <string>

namespace Duskreach::Passives {

class ClassPassiveLibrary {
public:
    // None, logged, for an address that holds no class passive.
    static std::shared_ptr<const PassiveAbility> Load(const std::string& address);
    static void RunInnatePassive(const std::string& address, Engine::Object& user);
    // Names the runner the character set-up calls; the scene set-up calls it first.
    static void Connect();
    static void Reset();
};

}  // namespace Duskreach::Passives
