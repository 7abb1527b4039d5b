#pragma once
// A weighted pick keyed by floor: designer rows give each floor level its candidates and whole
// weights, and a draw picks among the rows of the run's current floor. An entry of weight w
// covers w consecutive integers of the draw, so a weight of 0 is never drawn.
#include "engine/core/random.h"

#include <vector>

namespace Duskreach::Dungeon {
class DungeonLevelSO;
}

namespace Duskreach::Foundation {

template <class T>
struct SpawnableObjectWeight {
    T objectToSpawn{};
    int weight = 0;
};

template <class T>
struct SpawnableObjectByLevel {
    const Dungeon::DungeonLevelSO* dungeonLevel = nullptr;
    std::vector<SpawnableObjectWeight<T>> spawnableObjectWeightList;
};

// The level asset of the run's current floor; none outside a run.
const Dungeon::DungeonLevelSO* CurrentDungeonLevel();

template <class T>
class RandomSpawnableObject {
public:
    struct ChanceBoundaries {
        T spawnableObject{};
        int lowBoundaryValue = 0;
        int highBoundaryValue = 0;
    };

    explicit RandomSpawnableObject(std::vector<SpawnableObjectByLevel<T>> list)
        : spawnableObjectByLevelList(std::move(list)) {}

    // One draw for the current floor; T's default when no row is for it.
    T GetItem() {
        weightValueTotal = 0;
        chanceBoundariesList.clear();
        int upper = -1;
        const Dungeon::DungeonLevelSO* level = CurrentDungeonLevel();
        for (const SpawnableObjectByLevel<T>& row : spawnableObjectByLevelList) {
            if (!level || row.dungeonLevel != level) continue;
            for (const SpawnableObjectWeight<T>& entry : row.spawnableObjectWeightList) {
                chanceBoundariesList.push_back({entry.objectToSpawn, upper + 1, upper + entry.weight});
                weightValueTotal += entry.weight;
                upper += entry.weight;
            }
        }
        if (chanceBoundariesList.empty()) return T{};
        const int r = Engine::Random::Range(0, weightValueTotal);
        for (const ChanceBoundaries& b : chanceBoundariesList)
            if (b.lowBoundaryValue <= r && r <= b.highBoundaryValue) return b.spawnableObject;
        return T{};
    }

    std::vector<SpawnableObjectByLevel<T>> spawnableObjectByLevelList;
    int weightValueTotal = 0;
    // The last draw's candidates.
    std::vector<ChanceBoundaries> chanceBoundariesList;
};

}  // namespace Duskreach::Foundation
