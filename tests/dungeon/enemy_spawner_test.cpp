#include "dungeon/enemy_spawner.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/room.h"
#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/game_static_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;

class EnemySpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.levelName = "Test";
        level.rooms.push_back({"A", {.isEntrance = true}, {0, 0}, {4, 4}, {}});
        level.rooms.push_back({"B", {}, {5, 0}, {9, 4}, {{6, 1}}});
        listening += GameStaticEvents::OnRoomCleared.Subscribe([this](Engine::Handle<Room> room) {
            cleared.push_back(room.get());
        });
        Build();
    }
    void TearDown() override {
        listening.Clear();
        DungeonBuilder::InitializeOnLoad();
        EnemySpawner::InitializeOnLoad();
    }
    void Build() {
        Engine::Routines::Start(builder.GenerateDungeon(&level, nullptr));
        world.StepFrames(1, 1.f / 60.f);
    }
    Room& room(const char* id) { return *builder.dungeonBuilderRoomDictionary.Get(id); }
    Enemies::Enemy& Enemy() { return world.CreateObject("Enemy").AddComponent<Enemies::Enemy>(); }

    Engine::World world;
    DungeonBuilder& builder = world.CreateObject("Builder").AddComponent<DungeonBuilder>();
    EnemySpawner& spawner = world.CreateObject("Spawner").AddComponent<EnemySpawner>();
    DungeonLevelSO level;
    std::vector<Room*> cleared;
    Engine::Connections listening;
};

TEST_F(EnemySpawnerTest, TheLastEnemyOfTheRoomClearsItAndReportsThatRoom) {
    Room& fight = room("B");
    spawner.BeginRoomCombat(fight);
    Enemies::Enemy& first = Enemy();
    Enemies::Enemy& second = Enemy();
    spawner.AddEnemy(first);
    spawner.AddEnemy(second);
    spawner.EnemyDefeated(first);
    EXPECT_TRUE(cleared.empty());
    spawner.EnemyDefeated(second);
    EXPECT_TRUE(fight.isClearedOfEnemies);
    EXPECT_EQ(cleared, (std::vector<Room*>{&fight}));
}

TEST_F(EnemySpawnerTest, AFightWhoseFloorWasReplacedClearsNoRoom) {
    spawner.BeginRoomCombat(room("B"));
    Enemies::Enemy& enemy = Enemy();
    spawner.AddEnemy(enemy);
    Build();  // the fight's room goes with its floor; B is now another room
    spawner.EnemyDefeated(enemy);
    EXPECT_TRUE(cleared.empty()) << "the fight's room is gone";
    EXPECT_FALSE(room("B").isClearedOfEnemies) << "the new floor's B was never fought in";
}

}  // namespace
}  // namespace Duskreach::Dungeon
