#pragma once
// The templates of the skill visuals that are not shots: trails hung on a blinking player
// ("BlinkTrailTemplate": "time", "startWidth", "color") and pooled multi-slashes
// ("MultiSlashTemplate": "layer", "color", "poolSize" and "slashes", each with "activationTime",
// "angle", "sectorDegrees" and "radius" at scale 1) and pooled connecting lines
// ("LineConnectorTemplate": "poolSize"), with a pool row for every multi-slash and line asset.
#include "foundation/pools/pool_manager.h"

#include <vector>

namespace Duskreach::Abilities::Visuals {

class VisualPrefabs {
public:
    static constexpr int kDefaultSlashPool = 6;
    static constexpr int kDefaultLinePool = 8;

    static void Register();
    static std::vector<Foundation::PoolManager::Pool> PoolRows();
};

}  // namespace Duskreach::Abilities::Visuals
