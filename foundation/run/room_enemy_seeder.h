#pragma once
// Fills the room the player stands in (never the entrance) with enemies, once per room and
// floor, until the floor's
// own spawner chooses and spawns them: the enemy kinds of the data whose floor window holds the
// floor, drawn by spawn weight, one per spawn cell up to kMaxEnemies, each on a pooled body. The
// spawner learns of every enemy and of every death, and clears the room with the last one.
#include "enemies/enemy_creation.h"
#include "engine/core/component.h"

#include <vector>

namespace Duskreach::Dungeon {
class Room;
}

namespace Duskreach::Foundation {

class RoomEnemySeeder : public Engine::Component {
public:
    static constexpr int kMaxEnemies = 3;
    static constexpr float kCheckInterval = 0.5f;
    // Designer kinds ("EnemyDetailsSO" assets), loaded on first use.
    std::vector<Enemies::EnemyKind> kinds;

    // Spawns the room's enemies now; the number spawned.
    int SeedRoom(Dungeon::Room& room);

protected:
    void OnEnable() override;
    void Tick() override;

private:
    void LoadKinds();
    bool kindsLoaded_ = false;
    float wait_ = 0.f;
    int spawnCount_ = 0;
    std::vector<Engine::LifetimeId> seeded_;
};

}  // namespace Duskreach::Foundation
