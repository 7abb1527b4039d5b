#pragma once
// One set tier: wearing requiredPieces counted pieces of its set at its rarity switches its
// abilities on.
#include "foundation/shared/rarity.h"
#include "gear/gear_set_ability.h"
#include "gear/gear_set_type.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
struct Color;
}

namespace Duskreach::Gear {

struct GearSetSO {
    std::string gearSetGuid;
    std::string gearSetNameKey;  // in "Table_GearSets"
    std::string gearSetGrade;
    int requiredPieces = 2;
    GearSetType gearSetType = GearSetType::None;
    Rarity rarity = Rarity::Common;
    std::vector<GearSetAbilityEntry> gearSetAbility;

    std::string LocalizedName() const;
    // Name and rarity, the piece count, then every ability's own text.
    std::string GetDescription() const;
    static std::string HexValue(const Engine::Color& colour);
};

}  // namespace Duskreach::Gear
