#pragma once
// The pooled body of ordinary enemies ("EnemyTemplate"): a root carrying the combat parts, the
// brain, the path follower and the action player, a shadow, the hit boxes and the status point.
// A body has no kind until a spawn dresses it (EnemyCreation).
#include "engine/core/world.h"

#include <functional>
#include <string>

namespace Duskreach::Enemies {

inline constexpr const char* kEnemyTemplateKey = "EnemyTemplate";
inline constexpr const char* kBossTemplateKey = "BossTemplate";

Engine::ObjectTemplate EnemyTemplate();
// The same body with the boss brain ("BossTemplate").
Engine::ObjectTemplate BossTemplate();
// Names the templates' builders for the "EnemyTemplate" and "BossTemplate" asset types and the Enemy component type
// for the pools; once per program is enough.
void RegisterEnemyTemplate();
// Parts an upper layer adds to every enemy body (its drops), by name: a later one of the same
// name replaces the earlier.
void AddBodyPart(const std::string& name, std::function<void(Engine::Object&)> build);

}  // namespace Duskreach::Enemies
