/*
 * Runs the builder's own generation routine on a small test floor and checks the rooms it leaves
 * behind. The fixture registers the test assets, gives the builder its templates, and steps the
 * world until the routine's callback reports success or failure. The tests then read the rooms
 * from the builder's dictionary, build a second floor over the first, or take away what a build
 * needs.
 */
#include "dungeon/dungeon_builder.h"

#include "dungeon/door.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/tile_layer.h"
#include "support/dungeon_kit.h"

#include <gtest/gtest.h>

#include <optional>

namespace Duskreach::Dungeon {
namespace {

class DungeonBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before registering, since afterwards it would wipe the test dungeon's
        // assets.
        Engine::Assets::Reset();
        Testing::RegisterTestDungeon();
        level = Testing::MakeTestFloor("Test");
        builder = &world.CreateObject("Builder").AddComponent<DungeonBuilder>();
        builder->placementAttemptsPerFrame = 50;
        builder->roomTemplateListByBiome = Testing::TestTemplateLibrary();
    }
    void TearDown() override {
        DungeonBuilder::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    // The optional tells "not reported yet" from "reported failure". The loop ends at the first
    // report or after 600 frames, which is 10 s of world time, and a build that never reports
    // counts as failed.
    bool Build() {
        std::optional<bool> built;
        Engine::Routines::Start(builder->GenerateDungeon(level.get(), [&](bool ok) { built = ok; }));
        for (int i = 0; i < 600 && !built; ++i) world.Step(1.f / 60.f);
        return built.value_or(false);
    }
    // Dereferences the lookup directly, so the id must belong to a room that was placed.
    Room& room(const char* id) { return *builder->dungeonBuilderRoomDictionary.Get(id); }

    Engine::World world;
    DungeonBuilder* builder = nullptr;
    std::shared_ptr<DungeonLevelSO> level;
};

TEST_F(DungeonBuilderTest, EveryRoomIsPlacedAtItsOffsetWithItsDoorwaysOpenOrWalledUp) {
    ASSERT_TRUE(Build());
    ASSERT_EQ(builder->dungeonBuilderRoomDictionary.size(), 5u);
    EXPECT_EQ(builder->GetEntranceRoom()->id, "Entrance");
    EXPECT_EQ(room("Corridor").roomNodeType->roomNodeTypeName.rfind("Corridor", 0), 0u);
    for (const auto& [id, r] : builder->dungeonBuilderRoomDictionary) {
        InstantiatedRoom* placed = r->instantiatedRoom.get();
        ASSERT_NE(placed, nullptr) << id;
        // The object stands at the shift from template to placed bounds: a template lower bound of
        // 2 placed at 12 puts it at x = 10. Tiles and doorways can then keep their template
        // coordinates.
        EXPECT_EQ(placed->object().position(),
                  (Engine::Vec3{static_cast<float>(r->lowerBounds.x - r->templateLowerBounds.x),
                                static_cast<float>(r->lowerBounds.y - r->templateLowerBounds.y), 0.f}))
            << id;
        const Engine::TileLayer* wall = placed->Tilemap("wallTilemap");
        ASSERT_NE(wall, nullptr);
        int doors = 0;
        for (const Doorway& d : r->doorwayList) {
            const bool walled = wall->HasTile({d.position.x, d.position.y});
            EXPECT_EQ(walled, !d.isConnected) << id << " doorway at " << d.position.x << "," << d.position.y;
            // The penalty grid starts at 0 in the template's lower corner, so a doorway at x = 7
            // in a template that begins at 2 is column 5.
            const int i = d.position.x - r->templateLowerBounds.x, j = d.position.y - r->templateLowerBounds.y;
            EXPECT_EQ(placed->aStarRoomMovementPenalty.IsWalkable(i, j), d.isConnected) << id;
            // The bool adds 1 for a connected doorway that also names a door prefab; a connection
            // without a prefab is open but has no door.
            doors += d.isConnected && !d.doorPrefab.empty();
        }
        // A corridor is expected to hold no doors of its own, whatever its doorways say.
        EXPECT_EQ(static_cast<int>(placed->Doors().size()), r->roomNodeType->IsPlacedCorridor() ? 0 : doors) << id;
        EXPECT_FALSE(placed->Tilemap("collisionTilemap")->enabled()) << "the collision map is not drawn";
    }
    // The boss room starts locked; its doors block the way.
    for (Door* door : room("Boss").instantiatedRoom->Doors()) {
        EXPECT_TRUE(door->isBossRoomDoor);
        EXPECT_TRUE(door->doorCollider->enabled());
    }
    EXPECT_FALSE(room("Boss").instantiatedRoom->boxCollider2D->enabled());
    for (Door* door : room("Room1").instantiatedRoom->Doors()) EXPECT_FALSE(door->doorCollider->enabled());
    EXPECT_FALSE(room("Room1").instantiatedRoom->preferredPathList.empty());
}

TEST_F(DungeonBuilderTest, RoomsOfAReplacedFloorTestAsNoneThroughOldHandles) {
    ASSERT_TRUE(Build());
    // Both handles are taken before the second build, so they point at a room and an object that
    // this build replaces.
    Engine::Handle<Room> old = builder->GetEntranceRoom();
    Engine::Handle<InstantiatedRoom> oldPlaced = old->instantiatedRoom;
    ASSERT_TRUE(oldPlaced);
    EXPECT_EQ(oldPlaced->room, old);
    ASSERT_TRUE(Build());
    EXPECT_FALSE(old);
    // The room's handle is empty as soon as the build ends, but the placed object is checked only
    // after one more frame, which gives its removal time to take effect.
    world.Step(1.f / 60.f);
    EXPECT_FALSE(oldPlaced) << "the placed room went with its floor";
    EXPECT_TRUE(builder->GetEntranceRoom()->instantiatedRoom);
}

TEST_F(DungeonBuilderTest, AFloorWithoutGraphsOrTemplatesReportsFailure) {
    level->roomNodeGraphList.clear();
    EXPECT_FALSE(Build());
    // A fresh floor, because the old one has lost its graphs; the second failure can then come
    // only from the templates.
    level = Testing::MakeTestFloor("Test");
    builder->levelBiome = Biome::Zenith;
    // Removes the last list, so this relies on Zenith being the final entry of the library.
    builder->roomTemplateListByBiome.roomTemplatesByBiome.pop_back();  // no Zenith templates
    EXPECT_FALSE(Build());
}

}  // namespace
}  // namespace Duskreach::Dungeon
