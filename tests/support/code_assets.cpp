/*
 * Hands data built in code to the asset registry and fills in pool rows, which are only returned,
 * so the caller has to pass them on; fields not set here keep their defaults.
 */
#include "support/code_assets.h"

#include "engine/assets/assets.h"

#include <utility>

namespace Duskreach::Testing {

void RegisterCodeAsset(const char* type, const char* address, Engine::Json data) {
    Engine::Asset asset;
    asset.type = type;
    asset.address = address;
    asset.data = std::move(data);
    Engine::Assets::Register(asset);
}

Foundation::PoolManager::Pool PreloadedPoolRow(const char* address, int size, const char* component) {
    Foundation::PoolManager::Pool row;
    row.poolAddress = address;
    row.poolSize = size;
    row.componentType = component;
    row.preloadPrefab = true;
    return row;
}

}  // namespace Duskreach::Testing
