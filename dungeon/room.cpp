/*
 * Works out enemy numbers for a room; the random draws are kept apart from EnemyCount, which gives
 * the same count for the same inputs.
 */
#include "dungeon/room.h"

#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Dungeon {

std::int32_t Room::EnemyCount(int roomTypeFactor, int level, int k, float u) {
    // level / k drops the remainder, and a k of 0 or less adds nothing: factor 10, level 20, k 6
    // and u 0.5 give 15 + 3 = 18.
    float n = (u + 1.f) * static_cast<float>(roomTypeFactor) + static_cast<float>(k > 0 ? level / k : 0);
    n = std::min(n, static_cast<float>(kMaxEnemies));
    return static_cast<std::int32_t>(std::nearbyint(n));
}

std::int32_t Room::GetEnemiesToSpawn(int level) const {
    // The order of the two draws is part of a seeded floor.
    const int k = Engine::Random::Range(5, 15);
    const float u = Engine::Random::Range(0.f, 0.75f);
    return EnemyCount(roomNodeType ? roomNodeType->roomTypeFactor : 0, level, k, u);
}

std::int32_t Room::GetNumberOfConcurrentEnemies(int totNum) {
    const float u = Engine::Random::Range(0.1f, 0.25f);
    return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(totNum) * (1.f - u)));
}

}  // namespace Duskreach::Dungeon
