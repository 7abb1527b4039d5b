#pragma once
// One owned piece of gear.
#include "foundation/shared/rarity.h"

#include <string>

namespace Duskreach::Gear {

class GearInstance {
public:
    std::string gearGuid;
    Rarity rarity = Rarity::Common;
    int level = 1;
};

}  // namespace Duskreach::Gear
