#pragma once
// The run-time record of a placed room of the current floor. Others hold it by
// Engine::Handle<Room>: the builder replaces every room with the floor, and handles to the old
// ones then test as none.
#include "dungeon/doorway.h"
#include "dungeon/enemy_kind.h"
#include "dungeon/room_node_type.h"
#include "engine/core/handle.h"
#include "foundation/shared/grid.h"
#include "foundation/resources/sound_effect_so.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class InstantiatedRoom;

class Room {
public:
    static constexpr int kMaxEnemies = 75;

    std::string id;
    std::string templateID;
    std::string roomAddress;
    // For a corridor node the north-south or east-west corridor kind, never the generic one.
    const RoomNodeType* roomNodeType = nullptr;
    // Placed bounds in floor cells, inclusive.
    CellXY lowerBounds;
    CellXY upperBounds;
    // The template's bounds: floor cell = template cell + lowerBounds - templateLowerBounds.
    CellXY templateLowerBounds;
    CellXY templateUpperBounds;
    // Template cells: boss spawn points, and where the player may start the floor; may be empty.
    std::vector<CellXY> spawnPositionArray;
    std::vector<std::shared_ptr<const EnemyKind>> enemySelection;
    Foundation::SoundEffectSO roomStepSoundEffect;
    std::vector<std::string> childRoomIDList;
    std::string parentRoomID;
    std::vector<Doorway> doorwayList;
    bool isPositioned = false;
    Engine::Handle<InstantiatedRoom> instantiatedRoom;  // none until the room is placed
    bool isLit = false;
    bool isClearedOfEnemies = false;
    bool isPreviouslyVisited = false;

    // A fresh count for floor number level: k uniform in [5, 15), then u uniform in [0, 0.75].
    std::int32_t GetEnemiesToSpawn(int level) const;
    // totNum × (1 − u), u uniform in [0.1, 0.25], rounded half to even.
    static std::int32_t GetNumberOfConcurrentEnemies(int totNum);
    // The count formula itself: min((u + 1) × factor + level ÷ k, 75), rounded half to even.
    static std::int32_t EnemyCount(int roomTypeFactor, int level, int k, float u);

    CellXY TemplateToFloor(CellXY cell) const {
        return {cell.x + lowerBounds.x - templateLowerBounds.x, cell.y + lowerBounds.y - templateLowerBounds.y};
    }

    Engine::LifetimeId lifetimeId() const { return lifetime_.id(); }

private:
    Engine::Lifetime lifetime_;
};

}  // namespace Duskreach::Dungeon
