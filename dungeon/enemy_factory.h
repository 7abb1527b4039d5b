#pragma once
// The one place the dungeon makes an enemy: the enemies' own spawn of the kind (a pooled body,
// dressed, initialised and activated) at a world position.
#include "dungeon/enemy_kind.h"
#include "engine/assets/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <memory>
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

// None (logged) when the kind cannot be read or the pool has no body to give.
Engine::Handle<Enemies::Enemy> CreateEnemyBody(const EnemySpawnRequest& request);
// Reads the kinds (once per address) and makes the pooled bodies their spawns will take; a
// fight calls it when it starts, so its spawns later on only dress and place those bodies.
void PrepareEnemyBodies(const std::vector<std::shared_ptr<const EnemyKind>>& kinds);
// Forgets the loaded kinds (a floor advance lets their assets go).
void ReleaseEnemyBodies();

}  // namespace Duskreach::Dungeon
