#pragma once
// The room's living, materialized enemies near a point: the target search of the blessings that
// pick their own targets. Squared distances over x, y and z; the buffer is the caller's and is
// reused, so a search allocates nothing once it has grown.
#include "engine/core/math.h"

#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::Passives {

enum class RangeEdge { Inclusive, Strict };

void EnemiesInRange(Engine::Vec3 center, float rangeSqr, RangeEdge edge, std::vector<Combat::EnemyEntity*>& into);

// One of them, uniformly on the shared generator; none for an empty list.
Combat::EnemyEntity* PickRandomEnemy(const std::vector<Combat::EnemyEntity*>& enemies);

}  // namespace Duskreach::Passives
