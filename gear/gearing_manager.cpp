#include "gear/gearing_manager.h"

namespace Duskreach::Gear {

void GearingManager::AcquireGear(const std::string& gearGuid, Rarity rarity) {
    if (gearGuid.empty() || acquiredGears.contains(gearGuid)) return;
    GearInstance piece;
    piece.gearGuid = gearGuid;
    piece.rarity = rarity;
    acquiredGears.emplace(gearGuid, piece);
}

}  // namespace Duskreach::Gear
