#include "dungeon/enemy_factory.h"

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/pool_manager.h"

namespace Duskreach::Dungeon {

Engine::Handle<Enemies::Enemy> CreateEnemyBody(const EnemySpawnRequest& request) {
    if (!request.kind) return nullptr;
    const char* pool = request.kind->enemyTier == EnemyTier::Tier0 ? kBossPool : kEnemyPool;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    Enemies::Enemy* enemy = pools ? pools->GetFromPool<Enemies::Enemy>(pool, request.position) : nullptr;
    if (!enemy) {
        Engine::Log::Error("No enemy body in the pool {} for {}.", pool, request.kind->enemyID);
        return nullptr;
    }
    enemy->object().SetPosition(request.position);
    enemy->object().SetActive(true);
    return enemy;
}

}  // namespace Duskreach::Dungeon
