#pragma once
// The one place the dungeon makes an enemy body: a pooled enemy of the kind's template ("BossTemplate"
// for the boss tier, else "EnemyTemplate") at a world position, set up for the kind and activated.
#include "dungeon/enemy_kind.h"
#include "engine/assets/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Dungeon {

constexpr const char* kEnemyPool = "EnemyTemplate";
constexpr const char* kBossPool = "BossTemplate";

struct EnemySpawnRequest {
    const EnemyKind* kind = nullptr;
    Engine::Vec3 position{};
    // The count of enemies created for the room so far, this one included.
    int spawnNumber = 0;
    // The kind's loaded body configuration (may be an empty handle) and phases, in order.
    Engine::AssetHandle prefabConfig;
    std::vector<Engine::AssetHandle> phases;
};

// None (logged) when the pool has no body to give.
Engine::Handle<Enemies::Enemy> CreateEnemyBody(const EnemySpawnRequest& request);

}  // namespace Duskreach::Dungeon
