#pragma once
// The templates of the objects reactions take from the pools: visuals, the growing blast, the
// contact fields, the following sandstorm and the erosion. Each asset type has one builder that
// reads its settings from the asset's data; the run scene registers them once and lists a pool
// row per reaction object.
#include "foundation/pools/pool_manager.h"

#include <vector>

namespace Duskreach::Combat {

class ReactionPrefabs {
public:
    // Builders for the asset types "ReactionVisual", "ReactionBlast", "ReactionField",
    // "SandstormField" and "ErosionVisual", and the component names their pool rows use.
    static void Register();
    // One pool row per reaction object of the designer data, each of the given size.
    static std::vector<Foundation::PoolManager::Pool> PoolRows(int size);
};

}  // namespace Duskreach::Combat
