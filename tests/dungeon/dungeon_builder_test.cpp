#include "dungeon/dungeon_builder.h"

#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <optional>

namespace Duskreach::Dungeon {
namespace {

TEST(DungeonBuilderTest, BuildsEachRoomOnceAndNeedsOneEntrance) {
    Engine::World world;
    DungeonBuilder& builder = world.CreateObject("Builder").AddComponent<DungeonBuilder>();
    DungeonLevelSO level;
    level.levelName = "Test";
    level.rooms.push_back({"A", {.isEntrance = true}, {0, 0}, {4, 4}, {}});
    level.rooms.push_back({"B", {.isBossRoom = true}, {5, 0}, {9, 4}, {{6, 1}}});
    level.rooms.push_back({"B", {}, {10, 0}, {14, 4}, {}});

    std::optional<bool> built;
    Testing::LogCapture log;
    Engine::Routines::Start(builder.GenerateDungeon(&level, [&](bool ok) { built = ok; }));
    EXPECT_FALSE(built.has_value()) << "a build takes a frame";
    world.StepFrames(1, 1.f / 60.f);
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(*built);
    EXPECT_EQ(builder.dungeonBuilderRoomDictionary.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "room id 'B' appears twice"));
    EXPECT_EQ(builder.GetEntranceRoom()->id, "A");
    EXPECT_FALSE(builder.dungeonBuilderRoomDictionary.Get("B")->instantiatedRoom->object().activeSelf())
        << "the boss room waits for its stage";

    level.rooms.front().roomNodeType.isEntrance = false;
    Engine::Routines::Start(builder.GenerateDungeon(&level, [&](bool ok) { built = ok; }));
    world.StepFrames(1, 1.f / 60.f);
    EXPECT_FALSE(*built);
    EXPECT_EQ(builder.GetEntranceRoom(), nullptr);
}

TEST(DungeonBuilderTest, RoomsOfAReplacedFloorTestAsNoneThroughOldHandles) {
    Engine::World world;
    DungeonBuilder& builder = world.CreateObject("Builder").AddComponent<DungeonBuilder>();
    DungeonLevelSO level;
    level.levelName = "Test";
    level.rooms.push_back({"A", {.isEntrance = true}, {0, 0}, {4, 4}, {}});
    Engine::Routines::Start(builder.GenerateDungeon(&level, nullptr));
    world.StepFrames(1, 1.f / 60.f);
    Engine::Handle<Room> old = builder.GetEntranceRoom();
    Engine::Handle<InstantiatedRoom> oldPlaced = old->instantiatedRoom;
    ASSERT_TRUE(old);
    EXPECT_EQ(oldPlaced->room, old);

    Engine::Routines::Start(builder.GenerateDungeon(&level, nullptr));
    world.StepFrames(1, 1.f / 60.f);
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldPlaced) << "the placed room went with its floor";
    ASSERT_NE(builder.GetEntranceRoom(), nullptr);
    EXPECT_TRUE(builder.GetEntranceRoom()->instantiatedRoom);
}

}  // namespace
}  // namespace Duskreach::Dungeon
