#pragma once
// The current room's fight: it moves the run controller into combat when a room's enemies start
// to spawn and back when the last one dies, and keeps the alive enemies of the room.
#include "engine/core/handle.h"
#include "foundation/singleton.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Dungeon {

class Room;

class EnemySpawner : public Foundation::Singleton<EnemySpawner> {
public:
    std::vector<Enemies::Enemy*> GetAliveEnemies() const;

    // Enemies start spawning in the entered room: PlayingLevel becomes EngagingEnemies and
    // BossStage becomes EngagingBoss, then OnEnterCombat is raised.
    void BeginRoomCombat(Room& room);
    void AddEnemy(Enemies::Enemy& enemy);
    // One enemy of the room died; the room is cleared when none is left.
    void EnemyDefeated(Enemies::Enemy& enemy);
    // The room's last enemy died: the room is marked cleared, the run controller leaves combat
    // and OnRoomCleared is raised.
    void RoomCleared(Room& room);

private:
    // Held by handle: the floor, and this room with it, may be replaced in mid-fight.
    Engine::Handle<Room> room_;
    std::vector<Engine::Handle<Enemies::Enemy>> alive_;
};

}  // namespace Duskreach::Dungeon
