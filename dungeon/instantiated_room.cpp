/*
 * Turns a prefab's drawn data into a working room under one scene object, then runs its doors and
 * entry trigger. Initialise fixes the order of the build: the tile maps come first, closing the
 * doorways edits them, the penalty grid reads the edited maps, and the walls, portals and
 * architect marker are worked out from that grid. The steps after the tile maps lean on the `room`
 * handle, so it must be set before Initialise. Once the dungeon is reported built, the trigger may
 * announce room changes; locking switches that trigger off and unlocking switches it on again.
 */
#include "dungeon/instantiated_room.h"

#include "dungeon/architect_spawner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dungeon/advance_floor_portal.h"
#include "dungeon/door.h"
#include "dungeon/environment.h"
#include "dungeon/props/room_props.h"
#include "dungeon/room.h"
#include "dungeon/room_materials.h"
#include "dungeon/room_prefab.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/tile_walls_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_layer.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

namespace {

// Drawing order of the maps, by their place in kTilemapTags.
constexpr std::array<int, 10> kSortingOrder = {0, 1, 2, 3, 4, 5, 6, 8, 9, 9};
// Over the walls' decoration, under the front maps.
constexpr int kScenerySortingOrder = 7;
// The order in which a closed doorway's block is copied over the maps.
constexpr std::array<std::string_view, 10> kBlockOrder = {
    "collisionTilemap",   "groundTilemap", "waterTilemap",       "wallTilemap",        "wallDeco1Tilemap",
    "wallDeco2Tilemap",   "minimapTilemap", "decoration1Tilemap", "decoration2Tilemap", "frontTilemap"};

// The result indexes kTilemapTags, kSortingOrder and tilemaps_ alike, so the three must keep the
// same order: "frontTilemap" gives 7, which draws at order 8. An unknown tag gives -1, which
// callers must test before indexing.
int TagIndex(std::string_view tag) {
    for (std::size_t i = 0; i < InstantiatedRoom::kTilemapTags.size(); ++i)
        if (InstantiatedRoom::kTilemapTags[i] == tag) return static_cast<int>(i);
    return -1;
}

// The transform goes along with the tile, so a turned or mirrored tile looks the same in its new
// cell.
void CopyCell(Engine::TileLayer& map, Engine::Vec2i from, Engine::Vec2i to) {
    map.SetTile(to, map.GetTile(from));
    map.SetTransform(to, map.GetTransform(from));
}

// Takes a handle, not a reference, because the room may be destroyed during the wait; the test
// after it then skips the unlock. The function pointer lets this free function reach the private
// UnlockNow through a lambda written inside the class.
Engine::Routine UnlockAfter(Engine::Handle<InstantiatedRoom> room, float delay, void (*unlock)(InstantiatedRoom&)) {
    co_await Engine::WaitSeconds(delay);
    if (room) unlock(*room);
}

}  // namespace

// Initialise clears this flag, so it has to run before the event is raised; otherwise the trigger
// ignores the player until the next raise.
void InstantiatedRoom::OnCreate() {
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe([this] { dungeonComplete_ = true; }));
}

Engine::TileLayer* InstantiatedRoom::Tilemap(std::string_view tag) const {
    const int i = TagIndex(tag);
    return i >= 0 ? tilemaps_[static_cast<std::size_t>(i)].get() : nullptr;
}

// Two dependencies are easy to miss when moving these calls. BuildWalls creates the trigger that
// AddDoors may disable for a boss room, and AddPortals must precede AddArchitectSpawner, which
// keeps its distance from the portals it finds.
void InstantiatedRoom::Initialise(const RoomPrefab& prefab) {
    dungeonComplete_ = false;
    // The object must already stand in its final place, since both this grid and the penalty grid
    // take their origin from its position here.
    grid.origin = object().position();
    BuildTilemaps(prefab);
    BlockDoorways();
    BuildPenaltyGrid();
    BuildWalls();
    AddDoors();
    AddPortals();
    AddArchitectSpawner();
    BuildScenery(prefab);
    // Hidden only after the penalty grid has read them. They are disabled, not destroyed, so
    // Tilemap still finds them.
    for (std::string_view hidden : {"collisionTilemap", "waterTilemap"})
        if (Engine::TileLayer* map = Tilemap(hidden)) map->SetEnabled(false);
}

// Makes one child object per map, tagged with the map's name, and copies the drawn tiles cell by
// cell. All maps share the same tile kinds; only the sorting order in def changes between them.
void InstantiatedRoom::BuildTilemaps(const RoomPrefab& prefab) {
    Engine::TileLayerDef def;
    if (prefab.tileKinds.is_array())
        for (const Engine::Json& kind : prefab.tileKinds) def.kinds.push_back(Engine::TileKindFromJson(kind));
    const Room* record = room.get();
    // Both bounds are inclusive: from (0, 0) to (19, 9) the loops visit 20 by 10, or 200, cells.
    // Without a record the prefab's own bounds serve.
    const CellXY lower = record ? record->templateLowerBounds : prefab.lowerBounds;
    const CellXY upper = record ? record->templateUpperBounds : prefab.upperBounds;
    for (std::size_t i = 0; i < kTilemapTags.size(); ++i) {
        const std::string tag(kTilemapTags[i]);
        // These two maps are made even when the prefab draws nothing on them. Any other undrawn
        // map is left out, and Tilemap then returns null for it.
        const bool mandatory = tag == "collisionTilemap" || tag == "waterTilemap";
        if (!prefab.tilemaps.contains(tag) && !mandatory) continue;
        Engine::Object& node = object().world().CreateObject(tag, &object());
        node.SetTag(tag);
        def.sortingOrder = kSortingOrder[i];
        auto& map = node.AddComponent<Engine::TileLayer>(def);
        for (int y = lower.y; y <= upper.y; ++y)
            for (int x = lower.x; x <= upper.x; ++x) {
                const std::string name = prefab.TileAt(tag, {x, y});
                if (!name.empty()) map.SetTile({x, y}, name);
            }
    }
    // A later map with the same tag replaces an earlier one.
    for (Engine::Object* child : object().children()) {
        // Children without a known tag are passed over. Slot i must hold the map of
        // kTilemapTags[i], as SetRoomMaterial relies on that pairing.
        const int i = TagIndex(child->tag());
        if (i < 0) continue;
        if (auto* map = child->GetComponent<Engine::TileLayer>()) tilemaps_[static_cast<std::size_t>(i)] = map;
    }
    // Has to follow the loop above, because it walks tilemaps_, which is filled only there.
    SetRoomMaterial(RoomMaterials::Dimmed());
}

// Closes each unconnected doorway by smearing the wall beside it across the gap, on every map the
// room has. Without a record there are no doorways to close.
void InstantiatedRoom::BlockDoorways() {
    const Room* record = room.get();
    if (!record) return;
    for (const Doorway& d : record->doorwayList) {
        if (d.isConnected) continue;
        const int sx = d.doorwayStartCopyPosition.x, sy = d.doorwayStartCopyPosition.y;
        const int w = d.doorwayCopyTileWidth, h = d.doorwayCopyTileHeight;
        for (std::string_view tag : kBlockOrder) {
            Engine::TileLayer* map = Tilemap(tag);
            if (!map) continue;
            switch (d.orientation) {
                case Orientation::North:
                case Orientation::South:
                    // Each step reads the column the previous step wrote, so the first column is
                    // repeated. With sx = 5 and w = 2, column 5 is copied to 6, then the new 6 to
                    // 7, leaving 5, 6 and 7 alike. Running i downwards would instead shift the old
                    // opening sideways.
                    for (int i = 0; i < w; ++i)
                        for (int j = 0; j < h; ++j) CopyCell(*map, {sx + i, sy - j}, {sx + i + 1, sy - j});
                    break;
                case Orientation::East:
                case Orientation::West:
                    // The same smear turned downwards: the top row is repeated h times. With sy =
                    // 8 and h = 2, row 8 goes to 7, then the new 7 to 6, across w columns.
                    for (int i = 0; i < h; ++i)
                        for (int j = 0; j < w; ++j) CopyCell(*map, {sx + j, sy - i}, {sx + j, sy - i - 1});
                    break;
                default: break;
            }
        }
    }
}

// Reads the maps after BlockDoorways, so that the tiles copied into closed doorways count in the
// penalties too.
void InstantiatedRoom::BuildPenaltyGrid() {
    const Room* record = room.get();
    if (!record) return;
    const Foundation::GameResources& resources = Foundation::GameResources::Instance();
    const Engine::TileLayer* collision = Tilemap("collisionTilemap");
    const Engine::TileLayer* water = Tilemap("waterTilemap");
    // A missing map answers with an empty name for every cell, so the grid builder needs no null
    // check. The inner lambda copies the map pointer, as it is used after this call has returned.
    auto nameIn = [](const Engine::TileLayer* map) -> TileNameAt {
        return [map](CellXY c) { return map ? map->GetTileName({c.x, c.y}) : std::string_view(); };
    };
    // The namespace must be spelled out: inside the class, the plain name would find this member
    // instead of the free function.
    aStarRoomMovementPenalty = Dungeon::BuildPenaltyGrid(record->templateLowerBounds, record->templateUpperBounds,
                                                         object().position(), nameIn(collision), nameIn(water),
                                                         resources.preferredEnemyPathTile,
                                                         resources.enemyUnwalkableCollisionTilesArray, preferredPathList);
}

// Makes a solid wall of every blocked cell and then adds the entry trigger. An empty grid yields
// neither, leaving boxCollider2D unset.
void InstantiatedRoom::BuildWalls() {
    const RoomPenaltyGrid& penalties = aStarRoomMovementPenalty;
    if (penalties.width() == 0 || penalties.height() == 0) return;
    Engine::TileWallGrid walls;
    walls.width = penalties.width();
    walls.height = penalties.height();
    // Wall cells count from 0 while template cells start at the lower bound, so the origin carries
    // that offset. With a lower x of -2, cell i = 0 lies at x = -2 in the room's own space.
    walls.origin = {static_cast<float>(penalties.lower().x), static_cast<float>(penalties.lower().y)};
    walls.solid.assign(static_cast<std::size_t>(walls.width * walls.height), 0);
    for (int j = 0; j < walls.height; ++j)
        for (int i = 0; i < walls.width; ++i)
            if (penalties.Penalty(i, j) == RoomPenaltyGrid::kBlocked) walls.SetSolid(i, j, true);
    Engine::Object& solid = object().world().CreateObject("Walls", &object());
    solid.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    solid.AddComponent<Engine::TileWallsCollider>(Engine::TileWallsColliderDef{.grid = std::move(walls)});

    // The entry trigger lies inside the wall ring and a half cell more, so that a fight starts
    // with the player inside, past the door that locks behind; blinks also land only inside one.
    const Room* record = room.get();
    // Taken off on every side: a 20 by 10 room gets a 17 by 7 trigger. At 3 cells or fewer the
    // size would reach zero or less, so it is held at 0.5.
    constexpr float kInset = 1.5f;
    const float w = static_cast<float>(penalties.width()), h = static_cast<float>(penalties.height());
    const Engine::Vec2 centre{static_cast<float>(penalties.lower().x) + w / 2.f, static_cast<float>(penalties.lower().y) + h / 2.f};
    object().SetLayer(Engine::LayerMask::NameToLayer("Room"));
    boxCollider2D = &object().AddComponent<Engine::BoxCollider>(
        Engine::BoxColliderDef{.size = {std::max(w - 2.f * kInset, 0.5f), std::max(h - 2.f * kInset, 0.5f)}, .offset = centre, .isTrigger = true});
    (void)record;
}

// Puts a door in each connected doorway that names a door prefab. Placed corridors get none, so a
// doorway between a room and a corridor gets its door from the room's side.
void InstantiatedRoom::AddDoors() {
    const Room* record = room.get();
    if (!record) return;
    const RoomNodeType* kind = record->roomNodeType;
    if (kind && kind->IsPlacedCorridor()) return;
    const bool boss = kind && kind->isBossRoom;
    const Foundation::RunController* run = Foundation::RunController::Current();
    for (const Doorway& d : record->doorwayList) {
        if (!d.isConnected || d.doorPrefab.empty()) continue;
        Door& door = CreateDoor(object(), d);
        if (boss) {
            door.isBossRoomDoor = true;
            // Boss doors start locked, also when there is no current run; only a run in debug mode
            // leaves them open.
            if (!(run && run->debugMode)) door.LockDoor();
        }
    }
    // Also switches off the entry trigger, so the boss room cannot become the current room through
    // it until UnlockRoom runs.
    if (boss && !(run && run->debugMode)) LockRoom();
}

// Sets up the boss room's two ways onward, first the floor portal, then the biome portal. Other
// rooms get none.
void InstantiatedRoom::AddPortals() {
    const Room* record = room.get();
    if (!record || !record->roomNodeType || !record->roomNodeType->isBossRoom) return;
    const RoomPenaltyGrid& cells = aStarRoomMovementPenalty;
    if (cells.width() == 0 || cells.height() == 0) return;
    // Side by side across the middle, each on open floor a portal's size around, apart enough
    // to tell them from each other.
    constexpr float kSpread = 2.5f, kApart = 4.f;
    constexpr int kClearance = 2;
    const Engine::Vec3 middle = cells.IndexToWorld(cells.width() / 2, cells.height() / 2);
    std::vector<Engine::Vec3> placed;
    for (const bool biomeChanging : {false, true}) {
        // With the middle at x = 10 the wanted spots are 7.5 and 12.5, which are 5 apart and so
        // already satisfy kApart. The search has to move them only where the floor is not open.
        const Engine::Vec3 wanted{middle.x + (biomeChanging ? kSpread : -kSpread), middle.y, 0.f};
        const std::optional<CellXY> spot = cells.NearestOpenIndex(wanted, kClearance, placed, kApart);
        // One portal without a spot does not stop the other from being tried.
        if (!spot) {
            Engine::Log::Error("Boss room {} has no open floor for its {} portal.", record->id, biomeChanging ? "biome" : "floor");
            continue;
        }
        const Engine::Vec3 at = cells.IndexToWorld(spot->x, spot->y);
        placed.push_back(at);
        const Engine::Vec3 origin = cells.origin();
        // The search works in world coordinates, but the portal is placed relative to the room, so
        // the grid's origin is subtracted.
        CreateAdvanceFloorPortal(object(), {at.x - origin.x, at.y - origin.y, 0.f}, {.isBiomeChangingPortal = biomeChanging});
    }
}

// Marks a place for the architect in entrance, chest and boss rooms, using the same search as the
// portals.
void InstantiatedRoom::AddArchitectSpawner() {
    const Room* record = room.get();
    const RoomNodeType* kind = record ? record->roomNodeType : nullptr;
    if (!kind || !(kind->isEntrance || kind->isChestRoom || kind->isBossRoom)) return;
    const RoomPenaltyGrid& cells = aStarRoomMovementPenalty;
    if (cells.width() == 0 || cells.height() == 0) return;
    // Above the middle, clear of the boss room's portals.
    std::vector<Engine::Vec3> avoid;
    for (const AdvanceFloorPortal* p : object().GetComponentsInChildren<AdvanceFloorPortal>(true)) avoid.push_back(p->object().position());
    const Engine::Vec3 middle = cells.IndexToWorld(cells.width() / 2, cells.height() / 2);
    // In a boss room the extra height clears portals at their wanted spots: 2.5 across and 3 up is
    // about 3.9 away, more than the 3 asked for below.
    const Engine::Vec3 wanted{middle.x, middle.y + (kind->isBossRoom ? 3.f : 1.5f), 0.f};
    const std::optional<CellXY> spot = cells.NearestOpenIndex(wanted, 1, avoid, 3.f);
    if (!spot) {
        Engine::Log::Warning("Room {} has no open floor for the architect.", record->id);
        return;
    }
    const Engine::Vec3 at = cells.IndexToWorld(spot->x, spot->y);
    const Engine::Vec3 origin = cells.origin();
    Engine::Object& marker = object().world().CreateObject("ArchitectSpawner", &object());
    marker.SetLocalPosition({at.x - origin.x, at.y - origin.y, 0.f});
    marker.AddComponent<ArchitectSpawner>();
}

std::vector<Door*> InstantiatedRoom::Doors() const { return object().GetComponentsInChildren<Door>(true); }

// The trigger goes off with the doors, so walking about during a fight raises no entry.
void InstantiatedRoom::LockDoors() {
    doorsUnlocked_ = false;
    for (Door* door : Doors()) door->LockDoor();
    LockRoom();
}

// Switching the trigger back on may report a player who is already inside; OnTriggerEnter drops
// that through its current-room check.
void InstantiatedRoom::UnlockNow() {
    for (Door* door : Doors()) door->UnlockDoor();
    UnlockRoom();
    doorsUnlocked_ = true;
}

void InstantiatedRoom::UnlockDoors(float delay) {
    if (delay <= 0.f) {
        UnlockNow();
        return;
    }
    Engine::Routines::Start(*this, UnlockAfter(this, delay, [](InstantiatedRoom& r) { r.UnlockNow(); }));
}

void InstantiatedRoom::LockRoom() {
    if (Engine::BoxCollider* trigger = boxCollider2D.get()) trigger->SetEnabled(false);
}

void InstantiatedRoom::UnlockRoom() {
    if (Engine::BoxCollider* trigger = boxCollider2D.get()) trigger->SetEnabled(true);
}

// Builds the scenery and props under one "Environment" object, so they can be shown and hidden
// together. With neither in the prefab no object is made, and the handle stays empty.
void InstantiatedRoom::BuildScenery(const RoomPrefab& prefab) {
    const bool hasScenery = prefab.scenery.is_array() && !prefab.scenery.empty();
    const bool hasProps = prefab.props.is_array() && !prefab.props.empty();
    if (!hasScenery && !hasProps) return;
    Engine::Object& scenery = object().world().CreateObject("Environment", &object());
    for (const Engine::Json& piece : hasScenery ? prefab.scenery : Engine::Json::array()) {
        // The guard is per piece: a missing or mistyped field throws and costs only that piece.
        // Position and sprite are read before the object is created, so a failure there leaves no
        // half-made object.
        try {
            const float x = piece.at("x").get<float>();
            const float y = piece.at("y").get<float>();
            if (!std::isfinite(x) || !std::isfinite(y)) throw std::runtime_error("its cell is not a number");
            Engine::Sprite look = Engine::SpriteFromJson(piece);
            Engine::Object& o = object().world().CreateObject(look.name, &scenery);
            // Moves the piece from the cell's corner to its centre: cell (3, 4) gives (3.5, 4.5).
            o.SetLocalPosition({x + 0.5f, y + 0.5f, 0.f});
            auto& sprite = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kScenerySortingOrder});
            auto& environment = o.AddComponent<Environment>();
            environment.spriteRenderer = &sprite;
            environment.hasLighting = piece.value("hasLighting", false);
        } catch (const std::exception& e) {
            Engine::Log::Error("Room {}: a scenery piece is skipped: {}", object().name(), e.what());
        }
    }
    // The props show with the scenery; the hazards wake then.
    BuildRoomProps(scenery, prefab.props, object().name());
    environmentGameObject = &scenery;
    // Shown when the room is first lit.
    scenery.SetActive(false);
}

void InstantiatedRoom::SetActiveEnvironmentGameObjects(bool isActive) {
    if (Engine::Object* environment = environmentGameObject.get()) environment->SetActive(isActive);
}

void InstantiatedRoom::SetRoomMaterial(const std::shared_ptr<Engine::Material>& material) {
    for (std::size_t i = 0; i < tilemaps_.size(); ++i) {
        if (kTilemapTags[i] == "collisionTilemap") continue;
        if (Engine::TileLayer* map = tilemaps_[i].get()) map->SetSharedMaterial(material);
    }
}

// Announces a room change when the player walks in, unless the dungeon is unfinished, the room is
// already current or a fight is on.
void InstantiatedRoom::OnTriggerEnter(Engine::Collider& other) {
    if (!dungeonComplete_) return;
    const Engine::Object& body = other.object();
    // The player's feet; a player body without a ground hitbox counts as its own.
    if (!body.CompareTag(Foundation::Settings::groundHitbox) && !body.CompareTag(Foundation::Settings::playerTag)) return;
    Room* record = room.get();
    Foundation::RunController* run = Foundation::RunController::Current();
    if (!record || (run && run->GetCurrentRoom() == record)) return;
    if (run && (run->gameState == Foundation::GameState::EngagingEnemies || run->gameState == Foundation::GameState::EngagingBoss))
        return;
    // Set before the event, so listeners already see the room as visited, even on the first entry.
    record->isPreviouslyVisited = true;
    GameStaticEvents::InvokeRoomChangedEvent(record);
}

}  // namespace Duskreach::Dungeon
