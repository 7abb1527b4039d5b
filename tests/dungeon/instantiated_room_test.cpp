/*
 * Builds an InstantiatedRoom from a prefab with three scenery entries and checks that the one
 * usable entry becomes an inactive Environment child in the middle of its cell.
 */
#include "dungeon/instantiated_room.h"

#include "dungeon/environment.h"
#include "dungeon/room_prefab.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

// A broken scenery piece is left out with an error; the rest of the room is built.
TEST(InstantiatedRoomSceneryTest, BrokenPiecesAreSkippedWithAnErrorAndTheOthersPlaced) {
    Engine::World world;
    RoomPrefab prefab;
    prefab.upperBounds = {5, 5};
    prefab.scenery = Engine::Json::array({
        {{"name", "Stone"}, {"shape", "circle"}, {"x", 1}, {"y", 4}},
        {{"name", "NoCell"}, {"shape", "circle"}, {"y", 1}},
        {{"name", "Word"}, {"shape", "circle"}, {"x", "left"}, {"y", 1}},
    });
    Testing::LogCapture log(Engine::LogLevel::Error);
    Engine::Object& o = world.CreateObject("Room");
    auto& placed = o.AddComponent<InstantiatedRoom>();
    placed.Initialise(prefab);
    // The true argument takes in inactive objects; the room's scenery is still switched off here.
    const std::vector<Environment*> scenery = o.GetComponentsInChildren<Environment>(true);
    ASSERT_EQ(scenery.size(), 1u);
    EXPECT_EQ(scenery[0]->object().name(), "Stone");
    // Cell (1, 4) becomes (1.5, 4.5): half a unit is added on each axis.
    EXPECT_EQ(scenery[0]->object().localPosition(), (Engine::Vec3{1.5f, 4.5f, 0.f}));
    // NoCell has no x and Word has text for x, hence two errors.
    EXPECT_EQ(log.Count("scenery piece is skipped"), 2);
    ASSERT_TRUE(placed.environmentGameObject);
    EXPECT_FALSE(placed.environmentGameObject->activeSelf()) << "hidden until the room lights";
}

}  // namespace
}  // namespace Duskreach::Dungeon
