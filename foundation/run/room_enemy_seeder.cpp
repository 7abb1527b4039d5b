/*
 * Polls for the player's room and fills it with enemies the first time it is found. Tick acts
 * while a level or boss stage is being played, remembers the rooms it has handled in seeded_ and
 * passes a new one to SeedRoom. SeedRoom draws kinds by weight for the current floor, creates the
 * enemies and hands them to the EnemySpawner, which also gets each defeat through the subscription
 * made in OnEnable.
 */
#include "foundation/run/room_enemy_seeder.h"

#include "combat/enemy_details_so.h"
#include "dungeon/enemy_spawner.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "dungeon/instantiated_room.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/game_static_events.h"
#include "foundation/run/room_path_grid_source.h"
#include "foundation/run_controller.h"
#include "foundation/settings.h"
#include "foundation/w_random_selector.h"

#include <algorithm>

namespace Duskreach::Foundation {

void RoomEnemySeeder::OnEnable() {
    Keep(GameStaticEvents::OnEnemyDefeated.Subscribe([](Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) {
        if (Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance())
            if (enemy) spawner->EnemyDefeated(*enemy);
    }));
}

void RoomEnemySeeder::LoadKinds() {
    // Set before the loop, so a list that is empty or partly unreadable is not loaded again for
    // the next room.
    kindsLoaded_ = true;
    for (const std::string& address : Engine::Assets::AddressesOfType("EnemyDetailsSO"))
        if (auto kind = Enemies::LoadEnemyKind(address)) kinds.push_back(std::move(*kind));
}

void RoomEnemySeeder::Tick() {
    wait_ -= Engine::Time::deltaTime();
    if (wait_ > 0.f) return;
    // Restarted before the checks below, so a tick that finds no run, player or room also waits
    // the full interval. The first tick checks at once, as wait_ starts at 0.
    wait_ = kCheckInterval;
    const RunController* run = RunController::Current();
    if (!run || (run->gameState != GameState::PlayingLevel && run->gameState != GameState::BossStage)) return;
    const Engine::Object* player = object().world().FindWithTag(Settings::playerTag);
    if (!player) return;
    Dungeon::Room* room = RoomPathGridSource::RoomAt(player->position());
    // The entrance is where a floor starts: nobody waits there.
    if (!room || room->isClearedOfEnemies || (room->roomNodeType && room->roomNodeType->isEntrance)) return;
    std::erase_if(seeded_, [](Engine::LifetimeId id) { return !Engine::Lifetimes::Alive(id); });
    if (std::find(seeded_.begin(), seeded_.end(), room->lifetimeId()) != seeded_.end()) return;
    // Noted before seeding and whatever comes of it: a room for which SeedRoom returns 0 is not
    // tried again.
    seeded_.push_back(room->lifetimeId());
    SeedRoom(*room);
}

int RoomEnemySeeder::SeedRoom(Dungeon::Room& room) {
    if (!kindsLoaded_) LoadKinds();
    const Dungeon::InstantiatedRoom* placed = room.instantiatedRoom.get();
    Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
    if (!placed || !spawner || room.spawnPositionArray.empty()) return 0;
    const RunController* run = RunController::Current();
    const int floor = run ? run->GetCurrentFloor() : 1;
    // Holds pointers into kinds, so that vector must not change until the last draw.
    WRandomSelector<const Enemies::EnemyKind*> selection;
    for (const Enemies::EnemyKind& kind : kinds)
        if (kind.details->lowestFloorToSpawn <= floor && floor <= kind.details->highestFloorToSpawn &&
            kind.details->enemyTier != Enemies::EnemyTier::Tier0)
            selection.AddItem(&kind, static_cast<float>(kind.details->GetSpawnWeight(floor)));
    if (selection.Count() == 0) return 0;
    std::vector<Enemies::Enemy*> spawned;
    const int count = std::min(static_cast<int>(room.spawnPositionArray.size()), kMaxEnemies);
    for (int i = 0; i < count; ++i) {
        const Enemies::EnemyKind* kind = selection.GetRandomItem();
        const Dungeon::CellXY cell = room.spawnPositionArray[static_cast<std::size_t>(i)];
        Engine::Vec3 at = placed->grid.CellToWorld({cell.x, cell.y, 0});
        // Half a unit is added on both axes: a grid result of (4, 7) becomes (4.5, 7.5).
        at = {at.x + 0.5f, at.y + 0.5f, 0.f};
        if (Enemies::Enemy* enemy = Enemies::CreateEnemy(*kind, at, spawnCount_++)) spawned.push_back(enemy);
    }
    if (spawned.empty()) return 0;
    // Combat begins only when at least one enemy exists, since it is the last death that clears
    // the room.
    spawner->BeginRoomCombat(room);
    for (Enemies::Enemy* enemy : spawned) spawner->AddEnemy(*enemy);
    return static_cast<int>(spawned.size());
}

}  // namespace Duskreach::Foundation
