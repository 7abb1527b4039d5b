#pragma once
// Decides, when a floor is built, how many enemies each room gets and of which kinds, and
// preloads their assets. Walking into an uncleared room starts its fight: OnEnterCombat, the
// doors lock 0.1 s later, the run state turns to engaging and the enemies appear one by one
// 0.1 to 0.25 s apart; after the last counted death the state returns, OnRoomCleared is raised
// and the doors open 1 s later. It also answers who is alive in the current room.
#include "dungeon/enemy_kind.h"
#include "engine/assets/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "foundation/shared/singleton.h"
#include "foundation/shared/w_random_selector.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Dungeon {

class Room;

// The designer tuning (asset "Dungeon/EnemySpawner"); enemy kinds by address.
struct EnemySpawnerSettings {
    std::vector<int> numberOfBossesByFloor;
    int bossSpawnMultiple = 5;
    std::vector<std::string> eliteEnemies;
    std::vector<int> numberOfElitesByFloor;
    int lastFloorToSpawnElites = 25;
    bool spawnDummies = false;
    std::string dummyEnemy;
    int dummyNumber = 1;
};
DUSKREACH_RECORD_READER(EnemySpawnerSettings, numberOfBossesByFloor, bossSpawnMultiple, eliteEnemies,
                        numberOfElitesByFloor, lastFloorToSpawnElites, spawnDummies, dummyEnemy, dummyNumber)

class EnemySpawner : public Foundation::Singleton<EnemySpawner> {
public:
    static constexpr const char* kSettingsAddress = "Dungeon/EnemySpawner";
    static constexpr float kDoorLockDelay = 0.1f;
    static constexpr float kDoorUnlockDelay = 1.f;
    static constexpr int kMaxRepeatDraws = 100;

    using Kind = std::shared_ptr<const EnemyKind>;

    // Designer data; read from "Dungeon/EnemySpawner" at creation unless set before.
    std::vector<int> numberOfBossesByFloor;
    int bossSpawnMultiple = 5;
    std::vector<Kind> eliteEnemies;
    std::vector<int> numberOfElitesByFloor;
    int lastFloorToSpawnElites = 25;
    bool spawnDummies = false;
    Kind dummyEnemy;
    int dummyNumber = 1;

    int enemiesToSpawn = 0;
    int enemiesSpawned = 0;
    // The room combat was last started in; none once its floor is gone.
    Engine::Handle<Room> currentRoom;
    std::map<std::string, Engine::AssetHandle> loadedEnemyPrefabConfigs;
    std::map<std::string, std::vector<Engine::AssetHandle>> loadedEnemyPhases;
    std::map<std::string, std::pair<int, bool>> roomEnemiesCount;
    std::map<std::string, std::vector<Kind>> roomEnemiesSelected;

    void ApplySettings(const EnemySpawnerSettings& settings);

    // The living enemies of the current room, in the order they were first added.
    std::vector<Enemies::Enemy*> GetAliveEnemies() const;
    const std::vector<Engine::Handle<Enemies::Enemy>>& GetActiveEnemies() const { return activeEnemies_; }
    // Kinds in the floor window (all with ignoreLevel), by spawn weight, doubled in an affine biome.
    Foundation::WRandomSelector<Kind> EnemySelection(const std::vector<Kind>& enemies, bool ignoreLevel) const;
    Engine::Routine LoadEnemiesAssets(std::vector<Kind> enemiesSelection);
    void CreateEnemy(const Kind& enemyDetails, Engine::Vec3 position, bool spawnElites);
    void IncreaseEnemiesToSpawn(int increase) { enemiesToSpawn += increase; }
    bool IsRoomCleared() const;
    // Boss rooms spawn elites up to lastFloorToSpawnElites, except on multiples of bossSpawnMultiple.
    bool SpawnElites(int floorNumber) const;
    static float GetEnemySpawnInterval();
    // Whether a fight started here is still under way.
    bool inCombat() const { return inCombat_; }

    // A boss room's boss count of a 0-based floor; the last entry past the end of the table.
    int BossCount(int floorIndex) const;
    int EliteCount(int floorIndex) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDungeonBuilt();
    void HandleRoomChanged(Engine::Handle<Room> room);
    void TestRoomCleared();
    void ReleaseAssets();
    std::vector<Kind> DrawKinds(const Room& room, int count, bool spawnElites, bool& drawable) const;
    Engine::Vec3 SpawnPosition(const Room& room, int index) const;
    Engine::Routine SpawnEnemies(Engine::Handle<Room> room, std::vector<Kind> kinds, bool spawnElites);
    Engine::Routine LockDoorsAfter(Engine::Handle<Room> room, float delay);
    Engine::Routine PlaceDummies(Engine::Handle<Room> room);
    void StartLoading(const EnemyKind& kind);
    int FloorIndex() const;

    std::vector<Engine::Handle<Enemies::Enemy>> activeEnemies_;
    bool inCombat_ = false;
    bool spawnElitesInRoom_ = false;
};

}  // namespace Duskreach::Dungeon
