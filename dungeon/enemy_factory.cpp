#include "dungeon/enemy_factory.h"

#include "enemies/enemy.h"
#include "enemies/enemy_creation.h"
#include "engine/core/log.h"

#include <map>
#include <optional>
#include <string>

namespace Duskreach::Dungeon {

namespace {
// The enemies' own kinds (designer data, look and phases), loaded once per address.
std::map<std::string, std::optional<Enemies::EnemyKind>>& Bodies() {
    static std::map<std::string, std::optional<Enemies::EnemyKind>> bodies;
    return bodies;
}
}  // namespace

void ReleaseEnemyBodies() { Bodies().clear(); }

Engine::Handle<Enemies::Enemy> CreateEnemyBody(const EnemySpawnRequest& request) {
    if (!request.kind) return nullptr;
    auto& bodies = Bodies();
    auto it = bodies.find(request.kind->address);
    if (it == bodies.end()) it = bodies.emplace(request.kind->address, Enemies::LoadEnemyKind(request.kind->address)).first;
    if (!it->second) return nullptr;  // logged by the loader
    return Enemies::CreateEnemy(*it->second, request.position, request.spawnNumber);
}

}  // namespace Duskreach::Dungeon
