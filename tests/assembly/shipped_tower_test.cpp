#include "combat/entity_stats_progression_so.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/enemy_kind.h"
#include "dungeon/enemy_spawner.h"
#include "dungeon/room_node_type.h"
#include "dungeon/room_template_so.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {
namespace {

constexpr int kTowerFloors = 100;

std::vector<std::shared_ptr<const DungeonLevelSO>> ShippedFloors() {
    std::vector<std::shared_ptr<const DungeonLevelSO>> floors;
    for (const std::string& address : Engine::Assets::AddressesOfType("DungeonLevelSO"))
        floors.push_back(Engine::Assets::Load(address).As<DungeonLevelSO>());
    return floors;
}

bool InWindow(const EnemyKind& kind, int floorNumber) {
    return floorNumber >= kind.lowestFloorToSpawn && floorNumber <= kind.highestFloorToSpawn;
}

// The run reads the floors in data order: they must come in climbing order (a floor 100 file
// sorting before floor 11 would put the Zenith in the middle), each with graphs that end in one
// boss room.
TEST(ShippedTowerTest, AHundredFloorsInClimbingOrderEachEndingInOneBossRoom) {
    Engine::Assets::Reset();
    Testing::LogCapture log(Engine::LogLevel::Error);
    const auto floors = ShippedFloors();
    ASSERT_EQ(static_cast<int>(floors.size()), kTowerFloors);
    for (int i = 0; i < kTowerFloors; ++i) {
        ASSERT_NE(floors[i], nullptr) << i;
        EXPECT_EQ(floors[i]->levelName, "Floor " + std::to_string(i + 1));
        ASSERT_FALSE(floors[i]->roomNodeGraphList.empty()) << floors[i]->levelName;
        for (const auto& graph : floors[i]->roomNodeGraphList) {
            int bossRooms = 0, fightingRooms = 0;
            for (const RoomNodeSO& node : graph->roomNodeList) {
                bossRooms += node.roomNodeType->isBossRoom;
                fightingRooms += node.roomNodeType->roomTypeFactor > 0 && !node.roomNodeType->isBossRoom;
            }
            EXPECT_EQ(bossRooms, 1) << floors[i]->levelName;
            // Every floor has a fight on the way to its boss.
            EXPECT_GE(fightingRooms, 1) << floors[i]->levelName;
        }
    }
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
    Engine::Assets::Reset();
}

// On every floor, in every biome the floor can be played in (the last floor only in the Zenith),
// each fighting room and the boss room find a kind to draw: a boss room with nothing in its
// floor window would stand empty and the floor could not be finished.
TEST(ShippedTowerTest, EveryFloorFindsFightersAndItsBossOrElitesInEveryBiomeItCanBeIn) {
    Engine::Assets::Reset();
    Enemies::Effects::RegisterEnemyEffectKinds();
    Engine::World world;
    auto& spawner = world.CreateObject("EnemySpawner").AddComponent<EnemySpawner>();
    ASSERT_FALSE(spawner.eliteEnemies.empty());
    ASSERT_GE(static_cast<int>(spawner.numberOfBossesByFloor.size()), kTowerFloors);
    ASSERT_GE(static_cast<int>(spawner.numberOfElitesByFloor.size()), kTowerFloors);
    const RoomTemplateByBiomeList rooms = RoomTemplateByBiomeList::FromAssets();
    int bossFloors = 0;
    for (int floor = 1; floor <= kTowerFloors; ++floor) {
        const bool elites = spawner.SpawnElites(floor);
        bossFloors += !elites;
        for (const RoomTemplateByBiome& biome : rooms.roomTemplatesByBiome) {
            if ((biome.templateBiome == Biome::Zenith) != (floor == kTowerFloors)) continue;
            for (const auto& t : biome.biomeRoomTemplateList) {
                if (t->enemySelection.empty()) continue;
                const std::vector<std::shared_ptr<const EnemyKind>>& pool =
                    t->roomNodeType->isBossRoom && elites ? spawner.eliteEnemies : t->enemySelection;
                bool any = false;
                for (const auto& kind : pool) any = any || (kind && InWindow(*kind, floor));
                EXPECT_TRUE(any) << "floor " << floor << ", biome " << static_cast<int>(biome.templateBiome) << ", room "
                                 << t->roomNodeType->roomNodeTypeName << (elites ? " (elites)" : "");
            }
        }
    }
    // A boss every fifth floor up to the 25th, and on every floor after it.
    EXPECT_EQ(bossFloors, 5 + (kTowerFloors - 25));
    Engine::Assets::Reset();
}

// Enemy levels rise with the floor up to 99: every enemy's level table reaches that far, so the
// last floors are not fought at a table's last entry.
TEST(ShippedTowerTest, EveryEnemyLevelTableReachesTheHighestLevelAFloorRolls) {
    Engine::Assets::Reset();
    int tables = 0;
    for (const std::string& address : Engine::Assets::AddressesWithLabel("EnemyStats")) {
        auto table = Engine::Assets::Load(address).As<Combat::EntityStatsProgressionSO>();
        ASSERT_NE(table, nullptr) << address;
        ++tables;
        for (const auto& stat : table->progressionStats) {
            if (stat.levels.size() <= 1) continue;  // one value at every level
            EXPECT_GE(stat.levels.size(), 99u) << address;
            EXPECT_GT(stat.levels.back(), stat.levels.front()) << address << ": the stat grows with the level";
        }
    }
    EXPECT_GE(tables, 40);
    Engine::Assets::Reset();
}

}  // namespace
}  // namespace Duskreach::Dungeon
