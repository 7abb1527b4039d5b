#pragma once
// An enemy kind ready to spawn (its designer data, its look and its phases, loaded once), and
// the spawn itself: a pooled body of the kind's template, dressed with the look and initialised
// with the kind, a fresh list of its phases and the running spawn number.
#include "enemies/enemy.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Duskreach::Enemies {

struct EnemyKind {
    std::shared_ptr<const EnemyDetailsSO> details;
    std::shared_ptr<const EnemyPrefabConfig> look;
    PhaseList phases;
};

// The kind at an "EnemyDetailsSO" address with its look and phases; none, logged, when the kind
// or its look cannot be read. A missing phase is logged and left out.
std::optional<EnemyKind> LoadEnemyKind(std::string_view address);
// Reads every kind's files (its data, look and phases) when the run scene is set up, so that a
// kind's first spawn mid-fight finds them read; the spawn still does the rest of LoadEnemyKind.
void PrepareEnemyKinds();

// A spawned enemy of the kind at the position; none (logged) without a pool of enemy bodies.
Enemy* CreateEnemy(const EnemyKind& kind, Engine::Vec3 position, int spawnNumber);
// Makes the pooled bodies the kinds' spawns will take (one per kind listed, within the pools'
// limits), so that a fight's spawns only dress and switch on bodies made when it began.
void PrepareBodies(std::span<const EnemyKind* const> kinds);

}  // namespace Duskreach::Enemies
