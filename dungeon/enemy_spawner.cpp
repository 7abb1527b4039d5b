/*
 * Plans the fights of a floor and runs them room by room. When the dungeon is built, each room's
 * count and drawn kinds are stored under its id and their assets start loading; entering a room
 * looks both up and starts a routine that creates the enemies with pauses between them. The
 * fight's progress is shared through currentRoom, enemiesSpawned, enemiesToSpawn, activeEnemies_
 * and inCombat_. Enemy deaths, self-destructions and the end of the spawn routine all lead to
 * TestRoomCleared, which ends the fight once. Loaded assets are held until the floor advances or
 * the component is disabled.
 */
#include "dungeon/enemy_spawner.h"

#include "combat/health.h"
#include "dungeon/biome_manager.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/enemy_factory.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <limits>

namespace Duskreach::Dungeon {

using Foundation::GameState;
using Foundation::GameStaticEvents;
using Foundation::RunController;

namespace {

// An empty handle counts as dead, so a destroyed enemy cannot block its room. An enemy without a
// health component counts as alive for as long as its handle holds.
bool IsAlive(const Engine::Handle<Enemies::Enemy>& enemy) {
    if (!enemy) return false;
    const Combat::Health* health = enemy->health.get();
    return !health || !health->IsDead();
}

// A room with no type passes the first test, so only its cleared flag can rule it out.
bool Spawnable(const Room& room) {
    const RoomNodeType* kind = room.roomNodeType;
    if (kind && (kind->IsPlacedCorridor() || kind->isEntrance)) return false;
    return !room.isClearedOfEnemies;
}

bool IsBossRoom(const Room* room) { return room && room->roomNodeType && room->roomNodeType->isBossRoom; }

// Never fails: an empty table gives 1, and an index outside the table on either side gives the
// last entry. With entries 1, 2 and 4, index 1 gives 2 while index 7 gives 4.
int TableEntry(const std::vector<int>& table, int index, const char* name) {
    if (table.empty()) {
        Engine::Log::Error("EnemySpawner: {} is empty; one enemy is used.", name);
        return 1;
    }
    if (index < 0 || index >= static_cast<int>(table.size())) {
        Engine::Log::Error("EnemySpawner: {} has no entry for floor index {}; its last entry is used.", name, index);
        return table.back();
    }
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

void EnemySpawner::OnCreate() {
    Foundation::Singleton<EnemySpawner>::OnCreate();
    // Settings are read only while both count tables are empty, so tuning put in place before
    // creation is not overwritten.
    if (numberOfBossesByFloor.empty() && numberOfElitesByFloor.empty() && Engine::Assets::Exists(kSettingsAddress)) {
        if (auto settings = Engine::Assets::Load(kSettingsAddress).As<EnemySpawnerSettings>())
            ApplySettings(*settings);
        else
            Engine::Log::Error("EnemySpawner: {} could not be read.", kSettingsAddress);
    }
}

void EnemySpawner::ApplySettings(const EnemySpawnerSettings& settings) {
    numberOfBossesByFloor = settings.numberOfBossesByFloor;
    bossSpawnMultiple = settings.bossSpawnMultiple;
    numberOfElitesByFloor = settings.numberOfElitesByFloor;
    lastFloorToSpawnElites = settings.lastFloorToSpawnElites;
    spawnDummies = settings.spawnDummies;
    dummyNumber = settings.dummyNumber;
    eliteEnemies.clear();
    // Addresses that cannot be loaded are left out, so the elite pool filled here has no null
    // kinds.
    for (const std::string& address : settings.eliteEnemies)
        if (Kind kind = EnemyKind::Load(address)) eliteEnemies.push_back(std::move(kind));
    dummyEnemy = settings.dummyEnemy.empty() ? nullptr : EnemyKind::Load(settings.dummyEnemy);
}

void EnemySpawner::OnEnable() {
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe(this, &EnemySpawner::HandleDungeonBuilt));
    Keep(GameStaticEvents::OnRoomChanged.Subscribe(this, &EnemySpawner::HandleRoomChanged));
    // A self-destruction raises its own event, so both are needed for a room whose last enemy
    // blows itself up to clear.
    Keep(GameStaticEvents::OnEnemyDefeated.Subscribe([this](auto, auto, int) { TestRoomCleared(); }));
    Keep(GameStaticEvents::OnEnemySelfDestructed.Subscribe([this] { TestRoomCleared(); }));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) { ReleaseAssets(); }));
}

void EnemySpawner::OnDisable() {
    ReleaseAssets();
    activeEnemies_.clear();
    inCombat_ = false;
}

// Run floors count from 1 and the tables from 0. Without a run, index 0 stands for the first
// floor.
int EnemySpawner::FloorIndex() const {
    const RunController* run = RunController::Current();
    return run ? run->GetCurrentFloor() - 1 : 0;
}

int EnemySpawner::BossCount(int floorIndex) const { return TableEntry(numberOfBossesByFloor, floorIndex, "numberOfBossesByFloor"); }

int EnemySpawner::EliteCount(int floorIndex) const { return TableEntry(numberOfElitesByFloor, floorIndex, "numberOfElitesByFloor"); }

// With the defaults 5 and 25, floors 1 to 4 and 6 to 9 give elites, floors 5, 10 and 25 give
// bosses, and so does everything from 26 on. The lower limit of 1 keeps the remainder from
// dividing by zero.
bool EnemySpawner::SpawnElites(int floorNumber) const {
    const int multiple = std::max(1, bossSpawnMultiple);
    return floorNumber <= lastFloorToSpawnElites && (floorNumber < multiple || floorNumber % multiple != 0);
}

float EnemySpawner::GetEnemySpawnInterval() { return Engine::Random::Range(0.1f, 0.25f); }

std::vector<Enemies::Enemy*> EnemySpawner::GetAliveEnemies() const {
    std::vector<Enemies::Enemy*> out;
    out.reserve(activeEnemies_.size());
    for (const auto& enemy : activeEnemies_)
        if (IsAlive(enemy)) out.push_back(enemy.get());
    return out;
}

// Both halves are needed: during the pause between two spawns the enemies so far may all be dead
// while more are still to come, as with 2 of 3 created.
bool EnemySpawner::IsRoomCleared() const {
    return enemiesSpawned >= enemiesToSpawn &&
           std::none_of(activeEnemies_.begin(), activeEnemies_.end(), [](const auto& enemy) { return IsAlive(enemy); });
}

namespace {
constexpr int kMostWeight = std::numeric_limits<int>::max();
}  // namespace

Foundation::WRandomSelector<EnemySpawner::Kind> EnemySpawner::EnemySelection(const std::vector<Kind>& enemies, bool ignoreLevel) const {
    Foundation::WRandomSelector<Kind> selector;
    const int level = FloorIndex() + 1;
    const BiomeManager* biomes = BiomeManager::Instance();
    for (const Kind& kind : enemies) {
        if (!kind) continue;
        // Both ends of the floor window are included: a kind set to 3 and 6 can appear on floors
        // 3, 4, 5 and 6.
        if (!ignoreLevel && (level < kind->lowestFloorToSpawn || level > kind->highestFloorToSpawn)) continue;
        int weight = kind->GetSpawnWeight(level);
        // Doubling stops at the int maximum instead of overflowing: 1073741823 still doubles to
        // 2147483646, while 1073741824 goes straight to 2147483647.
        if (biomes && kind->HasAffinity(biomes->currentBiome)) weight = weight > kMostWeight / 2 ? kMostWeight : weight * 2;
        selector.AddItem(kind, static_cast<float>(weight));
    }
    return selector;
}

// Draws count kinds by weight. The drawable flag comes back false when the pool is empty or its
// weights add up to zero; the caller needs it to tell a room that can have no enemies from one
// whose count is simply 0.
std::vector<EnemySpawner::Kind> EnemySpawner::DrawKinds(const Room& room, int count, bool spawnElites, bool& drawable) const {
    std::vector<Kind> kinds;
    const auto selector = EnemySelection(spawnElites ? eliteEnemies : room.enemySelection, false);
    drawable = selector.Count() > 0 && selector.totalWeight > 0.f;
    if (!drawable) return kinds;
    // Only bosses are kept distinct, by enemyID; elites and ordinary enemies may repeat. The draw
    // limit covers the whole room: asking for 3 bosses from a pool of 2 rejects repeats up to draw
    // 101, then draw 102 is accepted and the loop can end.
    const bool distinct = IsBossRoom(&room) && !spawnElites;
    int draws = 0;
    while (static_cast<int>(kinds.size()) < count) {
        Kind kind = selector.GetRandomItem();
        const bool repeat = kind && std::any_of(kinds.begin(), kinds.end(), [&](const Kind& k) { return k && k->enemyID == kind->enemyID; });
        ++draws;
        // Distinct bosses while the pool allows it; repeats once more than 100 draws were made.
        if (distinct && repeat && draws - 1 <= kMaxRepeatDraws) continue;
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Runs before any room of the new floor is fought in. The old floor's plans go first because they
// are keyed by room id, and an id that came back would otherwise find a stale entry.
void EnemySpawner::HandleDungeonBuilt() {
    roomEnemiesCount.clear();
    roomEnemiesSelected.clear();
    const int f = FloorIndex();
    const int level = f + 1;
    // The dummy belongs to no room's drawn kinds, so its assets have to be requested separately.
    if (spawnDummies && dummyEnemy) StartLoading(*dummyEnemy);
    const DungeonBuilder* builder = DungeonBuilder::Instance();
    if (!builder) return;
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
        if (!Spawnable(*room)) {
            // The zero entry lets a later lookup of this room succeed quietly instead of logging a
            // warning.
            roomEnemiesCount[id] = {0, false};
            continue;
        }
        int count = 0;
        bool elites = false;
        if (IsBossRoom(room)) {
            elites = SpawnElites(level);
            count = elites ? EliteCount(f) : BossCount(f);
        } else {
            count = room->GetEnemiesToSpawn(level);
        }
        bool drawable = true;
        std::vector<Kind> kinds = DrawKinds(*room, count, elites, drawable);
        if (count > 0 && !drawable) {
            // Nothing of this pool may appear on this floor: the room has no fight.
            Engine::Log::Error("Room {} has no enemy kind for floor {}; it has no enemies.", id, level);
            // Without this the room would keep a count that no spawn could ever reach, and its
            // doors would stay locked.
            count = 0;
            room->isClearedOfEnemies = true;
        }
        roomEnemiesCount[id] = {count, elites};
        // The routine takes its list by value, so moving kinds into the map on the next line does
        // not empty what it is working through.
        Engine::Routines::Start(*this, LoadEnemiesAssets(kinds));
        roomEnemiesSelected[id] = std::move(kinds);
    }
}

// Starts the loads of one kind without waiting for them. The entry in loadedEnemyPhases is written
// last and marks the kind as started, even when it has no phases. An invalid body handle returns
// before that, so a later call tries again.
void EnemySpawner::StartLoading(const EnemyKind& kind) {
    if (kind.prefabConfigAddress.empty()) return;
    // Kinds may share one body: each still needs its own phases.
    if (loadedEnemyPhases.contains(kind.enemyID)) return;
    // Bodies are keyed by address and phases by enemyID, so two kinds with the same body load it
    // once and hold one handle for it.
    if (!loadedEnemyPrefabConfigs.contains(kind.prefabConfigAddress)) {
        Engine::AssetHandle config = Engine::Assets::LoadAsync(kind.prefabConfigAddress);
        if (!config.valid()) {
            Engine::Log::Error("Handle for {} is not valid", kind.prefabConfigAddress);
            return;
        }
        loadedEnemyPrefabConfigs[kind.prefabConfigAddress] = config;
    }
    std::vector<Engine::AssetHandle> phases;
    for (const std::string& address : kind.phaseAddresses) {
        const std::string enemyID = kind.enemyID;
        // The callback keeps its own copies of the address and the id, as it may run after this
        // function has returned.
        phases.push_back(Engine::Assets::LoadAsync(address, [address, enemyID](const Engine::AssetHandle& handle) {
            if (!handle.succeeded()) Engine::Log::Error("Failed to load enemy phase {} for enemy {}", address, enemyID);
        }));
    }
    loadedEnemyPhases[kind.enemyID] = std::move(phases);
}

// Works through the kinds one at a time, starting the next only when the current body
// configuration is done. Phases are requested but not waited for.
Engine::Routine EnemySpawner::LoadEnemiesAssets(std::vector<Kind> enemiesSelection) {
    for (const Kind& kind : enemiesSelection) {
        if (!kind || kind->prefabConfigAddress.empty() || loadedEnemyPhases.contains(kind->enemyID)) continue;
        StartLoading(*kind);
        const auto it = loadedEnemyPrefabConfigs.find(kind->prefabConfigAddress);
        if (it == loadedEnemyPrefabConfigs.end()) continue;
        // The handle is copied before the wait because ReleaseAssets may clear the map while this
        // routine is suspended, which would leave the iterator dangling.
        Engine::AssetHandle config = it->second;
        while (!config.isDone()) co_await Engine::NextFrame();
    }
}

// The factory lets go of its loaded kinds before the handles are released. Clearing the phases map
// also lifts the mark that StartLoading checks, so the next floor loads its kinds afresh.
void EnemySpawner::ReleaseAssets() {
    ReleaseEnemyBodies();
    for (auto& [address, handle] : loadedEnemyPrefabConfigs)
        if (handle.valid()) handle.Release();
    for (auto& [id, phases] : loadedEnemyPhases)
        for (Engine::AssetHandle& handle : phases)
            if (handle.valid()) handle.Release();
    loadedEnemyPrefabConfigs.clear();
    loadedEnemyPhases.clear();
}

// Starts the fight of the room just entered. Cleared rooms and the entrance return before
// currentRoom changes, so it still names the last room that got past this test.
void EnemySpawner::HandleRoomChanged(Engine::Handle<Room> changed) {
    Room* room = changed.get();
    if (!room || room->isClearedOfEnemies || (room->roomNodeType && room->roomNodeType->isEntrance)) return;
    currentRoom = changed;
    enemiesSpawned = 0;
    enemiesToSpawn = 0;
    bool elites = false;
    if (const auto it = roomEnemiesCount.find(room->id); it != roomEnemiesCount.end()) {
        enemiesToSpawn = it->second.first;
        elites = it->second.second;
    } else {
        Engine::Log::Warning("Room {} of type not found in roomEnemiesCount", room->id);
    }
    if (spawnDummies && dummyEnemy) Engine::Routines::Start(*this, PlaceDummies(changed));
    // A room without a fight is marked cleared here, before inCombat_ is set, so no combat event,
    // door lock or cleared event follows.
    if (enemiesToSpawn == 0 || room->enemySelection.empty()) {
        room->isClearedOfEnemies = true;
        return;
    }
    inCombat_ = true;
    spawnElitesInRoom_ = elites;
    // Bodies left from an earlier fight must not count as alive in this one.
    activeEnemies_.clear();
    GameStaticEvents::InvokeEnterCombatEvent();
    Engine::Routines::Start(*this, LockDoorsAfter(changed, kDoorLockDelay));
    if (IsBossRoom(room)) GameStaticEvents::InvokeBossRoomEnter(BossCount(FloorIndex()));
    if (RunController* run = RunController::Current()) {
        if (run->gameState == GameState::PlayingLevel) {
            // The old state has to be saved before the next line replaces it. States other than
            // the two tested here are left alone.
            run->previousGameState = run->gameState;
            run->gameState = GameState::EngagingEnemies;
        } else if (run->gameState == GameState::BossStage) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::EngagingBoss;
        }
    }
    const auto selected = roomEnemiesSelected.find(room->id);
    // Bodies are made ready before the spawn routine starts, so the first enemy already finds one
    // waiting.
    if (selected != roomEnemiesSelected.end()) PrepareEnemyBodies(selected->second);
    Engine::Routines::Start(*this, SpawnEnemies(changed, selected != roomEnemiesSelected.end() ? selected->second : std::vector<Kind>{}, elites));
}

// The room is held by handle and looked up again after the wait, since it may have been destroyed
// meanwhile.
Engine::Routine EnemySpawner::LockDoorsAfter(Engine::Handle<Room> room, float delay) {
    co_await Engine::WaitSeconds(delay);
    if (Room* r = room.get())
        if (InstantiatedRoom* placed = r->instantiatedRoom.get()) placed->LockDoors();
}

// Boss rooms take their spawn cells in turn: with 3 cells, index 4 uses cell 1. Other rooms, and
// boss rooms without spawn cells, take a random cell of the preferred path, which may repeat. With
// neither, cell 0, 0 is used.
Engine::Vec3 EnemySpawner::SpawnPosition(const Room& room, int index) const {
    const InstantiatedRoom* placed = room.instantiatedRoom.get();
    Cell cell{};
    if (IsBossRoom(&room) && !room.spawnPositionArray.empty()) {
        const CellXY c = room.spawnPositionArray[static_cast<std::size_t>(index) % room.spawnPositionArray.size()];
        cell = {c.x, c.y, 0};
    } else if (placed && !placed->preferredPathList.empty()) {
        cell = Foundation::Utils::GetRandomElement(placed->preferredPathList);
    }
    const Engine::Vec3 world = placed ? placed->grid.CellToWorld(cell) : Engine::Vec3{static_cast<float>(cell.x), static_cast<float>(cell.y), 0.f};
    // Half a unit on x and y moves the point from the cell's corner to its middle.
    return {world.x + 0.5f, world.y + 0.5f, world.z};
}

// Owns its copy of the kinds, so a rebuilt plan cannot change the list between two waits.
Engine::Routine EnemySpawner::SpawnEnemies(Engine::Handle<Room> room, std::vector<Kind> kinds, bool spawnElites) {
    if (room && room->spawnPositionArray.empty() && !kinds.empty())
        // Such a room would never clear: its enemies take the preferred cells instead.
        Engine::Log::Error("Room {} has no spawn cells; its enemies use the preferred path.", room->id);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The room may have gone during the last pause; the routine then stops without testing for
        // a clear.
        if (!room) co_return;
        CreateEnemy(kinds[i], SpawnPosition(*room, static_cast<int>(i)), spawnElites);
        // No pause follows the last enemy, so the final test runs right after it is created.
        if (i + 1 < kinds.size()) co_await Engine::WaitSeconds(GetEnemySpawnInterval());
    }
    // Enemies that could not be made count as created; with none alive the room is done.
    TestRoomCleared();
}

Engine::Routine EnemySpawner::PlaceDummies(Engine::Handle<Room> room) {
    co_await Engine::WaitSeconds(1.f);
    for (int i = 0; i < dummyNumber && room; ++i) CreateEnemy(dummyEnemy, SpawnPosition(*room, i), false);
}

void EnemySpawner::CreateEnemy(const Kind& enemyDetails, Engine::Vec3 position, bool spawnElites) {
    // Counted ahead of every early return below, so a failed spawn cannot leave enemiesSpawned
    // short of enemiesToSpawn. It also makes the first enemy's spawnNumber 1.
    ++enemiesSpawned;
    if (!enemyDetails) return;
    EnemySpawnRequest request{.kind = enemyDetails.get(), .position = position, .spawnNumber = enemiesSpawned, .prefabConfig = {}, .phases = {}};
    // A kind with no body address skips the lookups and goes to the factory with an empty handle
    // and no phases.
    if (!enemyDetails->prefabConfigAddress.empty()) {
        const auto config = loadedEnemyPrefabConfigs.find(enemyDetails->prefabConfigAddress);
        const auto phases = loadedEnemyPhases.find(enemyDetails->enemyID);
        if (config == loadedEnemyPrefabConfigs.end()) {
            Engine::Log::Error("Failed to get handle for {}", enemyDetails->prefabConfigAddress);
            return;
        }
        // The body may be present because another kind shares it, so the phases need a check of
        // their own.
        if (phases == loadedEnemyPhases.end()) {
            Engine::Log::Error("Failed to get phases for {}", enemyDetails->enemyID);
            return;
        }
        request.prefabConfig = config->second;
        for (const Engine::AssetHandle& phase : phases->second)
            if (phase.valid()) request.phases.push_back(phase);
    }
    Engine::Handle<Enemies::Enemy> enemy = CreateEnemyBody(request);
    if (!enemy) return;
    // A pooled body can be handed out again while its handle is still listed; adding it twice
    // would make GetAliveEnemies report it twice.
    if (std::find(activeEnemies_.begin(), activeEnemies_.end(), enemy) == activeEnemies_.end()) activeEnemies_.push_back(enemy);
    // OnEnemySpawned comes with the enemy's own spawn.
    if (IsBossRoom(currentRoom.get()) && !spawnElites) GameStaticEvents::InvokeBossSpawnedEvent(enemy);
}

void EnemySpawner::TestRoomCleared() {
    // Only a fight started here clears, and only once.
    Room* room = currentRoom.get();
    if (!inCombat_ || !room || room->isClearedOfEnemies || !IsRoomCleared()) return;
    // Both flags change before any event is raised, so a handler that leads back here stops at the
    // test above and the room is not cleared twice.
    inCombat_ = false;
    room->isClearedOfEnemies = true;
    if (RunController* run = RunController::Current()) {
        if (run->gameState == GameState::EngagingEnemies) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::PlayingLevel;
        } else if (run->gameState == GameState::EngagingBoss) {
            run->previousGameState = run->gameState;
            run->gameState = GameState::BossStage;
        }
    }
    GameStaticEvents::InvokeRoomClearedEvent(currentRoom);
    // The room is looked up again because a handler of the cleared event may have destroyed it.
    if (Room* still = currentRoom.get())
        if (InstantiatedRoom* placed = still->instantiatedRoom.get()) placed->UnlockDoors(kDoorUnlockDelay);
    activeEnemies_.clear();
}

}  // namespace Duskreach::Dungeon
