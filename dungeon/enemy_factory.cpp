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

const std::optional<Enemies::EnemyKind>& BodyOf(const EnemyKind& kind) {
    auto& bodies = Bodies();
    auto it = bodies.find(kind.address);
    if (it == bodies.end()) it = bodies.emplace(kind.address, Enemies::LoadEnemyKind(kind.address)).first;
    return it->second;
}
}  // namespace

void ReleaseEnemyBodies() { Bodies().clear(); }

void PrepareEnemyBodies(const std::vector<std::shared_ptr<const EnemyKind>>& kinds) {
    // Kept between fights: preparing one allocates nothing once the list has grown.
    static std::vector<const Enemies::EnemyKind*> prepared;
    prepared.clear();
    for (const auto& kind : kinds)
        if (kind)
            if (const auto& body = BodyOf(*kind)) prepared.push_back(&*body);
    Enemies::PrepareBodies(prepared);
}

Engine::Handle<Enemies::Enemy> CreateEnemyBody(const EnemySpawnRequest& request) {
    if (!request.kind) return nullptr;
    const auto& body = BodyOf(*request.kind);
    if (!body) return nullptr;  // logged by the loader
    return Enemies::CreateEnemy(*body, request.position, request.spawnNumber);
}

}  // namespace Duskreach::Dungeon
