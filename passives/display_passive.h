#pragma once
// A passive asset that only names a HUD slot and its text (a mode's slot, for one): executing it
// installs nothing.
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class DisplayPassive : public PassiveAbility {
public:
    void ExecutePassiveAbility(Engine::Object&) const override {}
};

}  // namespace Duskreach::Passives
