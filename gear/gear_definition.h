#pragma once
// What the gear side knows of a gear item: the inventories' gear definitions are read into this
// when a piece is owned, so gear never reaches up into the item code. One definition is shared
// by every piece of that item id; the instance id belongs to the piece.
#include "foundation/shared/rarity.h"
#include "foundation/shared/stats.h"
#include "gear/gear_set_type.h"

#include <string>
#include <vector>

namespace Duskreach::Gear {

// A stat with its value per level.
struct StatProgression {
    Combat::Stats stat = Combat::Stats::NONE;
    std::vector<float> levels;
    bool isPercentage = false;
    bool isPercentageOnUI = false;

    bool operator==(const StatProgression&) const = default;
};

struct GearDefinition {
    std::string itemId;
    std::string itemName;
    std::string description;
    std::string icon;
    Rarity itemRarity = Rarity::Common;
    int itemClass = 0;  // the inventories' item class; 1 to 7 are gear
    GearSetType gearSet = GearSetType::None;
    // Cumulative experience: entry i is where level i is left. 80 to 99 rising entries.
    std::vector<float> gearLevels;
    bool randomizePrimaryStat = false;
    std::vector<StatProgression> primaryStatSelection;
    StatProgression primaryStatProgression;
    bool randomizeSecondaryStat = false;
    std::vector<StatProgression> secondaryStatSelection;
    StatProgression secondaryStatProgression;
};

}  // namespace Duskreach::Gear
