#pragma once
// The pooled lasting damage areas of skills and enemy moves (asset type "DamageZoneTemplate"):
// a round trigger on a kinematic body, its contact dealer and damage zone, a soft disc and a
// slow cloud of particles the zone's colour can be changed on; "boon": true adds the boon zone
// of the player's buffing zones. The asset gives "radius", "color", "layer" (the zone's own
// layer) and "hitLayers" (what its touch hurts), and optionally "poolSize". The run scene
// registers the builder once and lists a pool row for each such asset.
#include "foundation/pools/pool_manager.h"

#include <vector>

namespace Duskreach::Abilities::AbilityEffects {

class DamageZoneTemplate {
public:
    static constexpr const char* kAssetType = "DamageZoneTemplate";
    static constexpr int kDefaultPoolSize = 8;

    static void Register();
    static std::vector<Foundation::PoolManager::Pool> PoolRows();
};

}  // namespace Duskreach::Abilities::AbilityEffects
