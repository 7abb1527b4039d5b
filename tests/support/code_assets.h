#pragma once
// Assets and pool rows that a test or benchmark makes in code instead of reading from data/.
#include "engine/save/json.h"
#include "foundation/pools/pool_manager.h"

namespace Duskreach::Testing {

// Registers an asset of the given type at address, with data as its designer fields.
void RegisterCodeAsset(const char* type, const char* address, Engine::Json data);

// A pool row of size objects of the template at address, made when the pool manager starts.
Foundation::PoolManager::Pool PreloadedPoolRow(const char* address, int size, const char* component);

}  // namespace Duskreach::Testing
