#pragma once
// The pooled pickup objects: "_PickupPrefab" for every pickup and "_GearPickupPrefab" for gear
// (asset type "PickupTemplate", each asset may give its "poolSize"). A pickup is a small
// trigger body with its icon, a shadow, a glow ring, a beam, an orbit ring for gear and a
// floating name. The run scene registers the builder once and lists the rows.
#include "foundation/pools/pool_manager.h"

#include <vector>

namespace Duskreach::Items {

class PickupTemplate {
public:
    static constexpr const char* kType = "PickupTemplate";
    static constexpr int kDefaultPool = 128;

    static void Register();
    static std::vector<Foundation::PoolManager::Pool> PoolRows();
};

}  // namespace Duskreach::Items
