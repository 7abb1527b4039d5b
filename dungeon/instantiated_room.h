#pragma once
// A placed room's scene object: its tile maps (found by tag), doorways that lead nowhere closed
// with wall tiles, the enemies' movement-penalty grid and preferred cells, doors in the joined
// doorways, and the entry trigger that raises OnRoomChanged when the player walks in.
#include "dungeon/room_penalty_grid.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "foundation/shared/grid.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class BoxCollider;
class Material;
class TileLayer;
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

class Door;
class Room;
struct RoomPrefab;

class InstantiatedRoom : public Engine::Component {
public:
    static constexpr std::array<std::string_view, 10> kTilemapTags = {
        "groundTilemap",    "waterTilemap", "decoration1Tilemap", "decoration2Tilemap", "wallTilemap",
        "wallDeco1Tilemap", "wallDeco2Tilemap", "frontTilemap",   "collisionTilemap",   "minimapTilemap"};

    // The room's scenery, shown and hidden as a whole; may be none.
    Engine::ObjectHandle environmentGameObject;
    Engine::Handle<Room> room;
    // The room's own grid: the object's position, one unit a cell.
    Grid grid;
    // Enemy path penalties per template cell (0 blocked, 40 ordinary, 1 preferred).
    RoomPenaltyGrid aStarRoomMovementPenalty;
    // Preferred-path cells away from the walls, template coordinates, z 0.
    std::vector<Cell> preferredPathList;
    Engine::Handle<Engine::BoxCollider> boxCollider2D;

    // Builds the room from its drawn data: tile maps, closed doorways, the penalty grid, the
    // doors, then hides the collision and water maps.
    void Initialise(const RoomPrefab& prefab);

    Engine::TileLayer* Tilemap(std::string_view tag) const;
    std::vector<Door*> Doors() const;
    bool dungeonComplete() const { return dungeonComplete_; }
    bool doorsUnlocked() const { return doorsUnlocked_; }

    void LockDoors();
    // Unlocks the doors after delay seconds of game time (at once for 0 or less).
    void UnlockDoors(float delay);
    void LockRoom();
    void UnlockRoom();
    void SetActiveEnvironmentGameObjects(bool isActive);
    // Every tile map but the collision one.
    void SetRoomMaterial(const std::shared_ptr<Engine::Material>& material);

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnCreate() override;

private:
    void BuildTilemaps(const RoomPrefab& prefab);
    void BlockDoorways();
    void BuildPenaltyGrid();
    void AddDoors();
    void BuildWalls();
    void AddPortals();
    void AddArchitectSpawner();
    void BuildScenery(const RoomPrefab& prefab);
    void UnlockNow();

    std::array<Engine::Handle<Engine::TileLayer>, 10> tilemaps_;
    bool dungeonComplete_ = false;
    bool doorsUnlocked_ = false;
};

}  // namespace Duskreach::Dungeon
