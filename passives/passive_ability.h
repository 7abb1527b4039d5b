#pragma once
// The designer asset of one passive ability.
#include "foundation/passive_category.h"

#include <string>

namespace Duskreach::Passives {

class PassiveAbility {
public:
    std::string passiveName;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
};

}  // namespace Duskreach::Passives
