/*
 * Checks which rooms of a built floor stay switched on as two cameras move. A plain geometry test
 * covers the view check alone; the fixture then builds a floor, wires two cameras into the
 * component and steps the world at 60 frames a second so that the timed passes run. The
 * floor-built event starts the passes and the advance event ends them, so a test must send the
 * first before it expects a room to go off.
 */
#include "dungeon/activate_rooms.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/camera.h"
#include "foundation/shared/game_static_events.h"
#include "support/dungeon_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;

TEST(ActivateRoomsViewTest, ARoomIsInViewWhenItsBoundsTouchTheViewsClosedRectangle) {
    Room room;
    room.lowerBounds = {10, 10};
    room.upperBounds = {19, 19};
    struct Case {
        CellXY lower, upper;
        bool inView;
        const char* why;
    };
    // The room's cells run from 10 to 19 on both axes and both ends count. A view ending at 10
    // shares one corner cell and is in view, one ending at 9 misses it, and one starting at x 20
    // is out however far its y range overlaps.
    for (const Case& c : {Case{{0, 0}, {9, 9}, false, "below and left"},
                          Case{{0, 0}, {10, 10}, true, "touching its lower corner"},
                          Case{{19, 19}, {30, 30}, true, "touching its upper corner"},
                          Case{{20, 0}, {30, 30}, false, "right of it"},
                          Case{{12, 12}, {14, 14}, true, "inside it"},
                          Case{{0, 0}, {40, 40}, true, "around it"}})
        EXPECT_EQ(ActivateRooms::IsInCameraViewPort(room, c.lower, c.upper), c.inView) << c.why;
}

class ActivateRoomsTest : public ::testing::Test {
protected:
    // The test assets must be registered before the floor is built from them, and the fixed seed
    // keeps the layout the same from run to run. Both cameras are assigned before the pending
    // starts run, so the component begins with them in place.
    void SetUp() override {
        Engine::Random::InitState(11);
        Engine::Assets::Reset();
        Testing::RegisterTestDungeon();
        level = Testing::MakeTestFloor("Test");
        builder = Testing::BuildTestFloor(world, level);
        ASSERT_NE(builder, nullptr);
        Engine::Object& rig = world.CreateObject("ActivateRooms");
        minimapObject = &world.CreateObject("MinimapCamera");
        mainObject = &world.CreateObject("MainCamera");
        activate = &rig.AddComponent<ActivateRooms>();
        activate->minimapCamera = &minimapObject->AddComponent<Engine::Camera>(Engine::CameraDef{.orthographicSize = 2.f});
        activate->cameraMain = &mainObject->AddComponent<Engine::Camera>(Engine::CameraDef{.orthographicSize = 1.f});
        world.RunPendingStarts();
    }
    void TearDown() override {
        DungeonBuilder::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    // Rounds to whole frames: 0.4 s gives 24 steps and 0.2 s gives 12. The added 0.5 keeps a
    // product just under a whole number from losing a frame in the cast.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 60.f + 0.5f), 1.f / 60.f); }
    // The upper bound is the last cell inside the room, so one is added to reach its far edge.
    // Bounds 10 and 19 give (10 + 19 + 1) / 2 = 15.
    static Engine::Vec3 Middle(const Room& r) {
        return {(r.lowerBounds.x + r.upperBounds.x + 1) * 0.5f, (r.lowerBounds.y + r.upperBounds.y + 1) * 0.5f, 0.f};
    }
    // Far from the room: beyond the other end of the floor.
    Room* FarthestFrom(const Room& from) {
        Room* best = nullptr;
        // Starting below zero lets the first room win even at distance 0, so null comes back just
        // for an empty floor. A floor of one room returns that room itself, which the caller's
        // assertion catches.
        float gap = -1.f;
        for (const auto& [id, r] : builder->dungeonBuilderRoomDictionary) {
            const Engine::Vec3 d = Middle(*r) - Middle(from);
            if (const float g = d.x * d.x + d.y * d.y; g > gap) {
                gap = g;
                best = r;
            }
        }
        return best;
    }

    // Declared first and so destroyed last; the raw pointers below refer to objects living in it.
    Engine::World world;
    DungeonBuilder* builder = nullptr;
    std::shared_ptr<DungeonLevelSO> level;
    ActivateRooms* activate = nullptr;
    Engine::Object* minimapObject = nullptr;
    Engine::Object* mainObject = nullptr;
};

// Twice a second the rooms near the minimap's view work and the others are switched off; the
// main camera decides whose scenery shows. The next floor stops it.
TEST_F(ActivateRoomsTest, RoomsOutOfTheMinimapsViewAreSwitchedOffAndOnlyTheMainViewShowsScenery) {
    Room& here = *builder->dungeonBuilderRoomDictionary.Get("Room1");
    Room* far = FarthestFrom(here);
    ASSERT_NE(far, &here);
    minimapObject->SetPosition(Middle(here));
    mainObject->SetPosition(Middle(here));
    Seconds(1.f);
    EXPECT_TRUE(far->instantiatedRoom->object().activeSelf()) << "not before the floor is built";
    GameStaticEvents::InvokeDungeonBuiltEvent();
    // 24 frames after the event no pass has run; 12 more make 0.6 s, past the first pass at 0.5 s.
    // The later half-second waits end at 1.1 s and 1.6 s, each just beyond one further pass.
    Seconds(0.4f);
    EXPECT_TRUE(far->instantiatedRoom->object().activeSelf()) << "the first pass waits half a second";
    Seconds(0.2f);
    EXPECT_TRUE(here.instantiatedRoom->object().activeSelf());
    EXPECT_TRUE(here.instantiatedRoom->environmentGameObject->activeSelf());
    EXPECT_FALSE(far->instantiatedRoom->object().activeSelf());
    // The main camera looks away: the room stays on, its scenery goes.
    mainObject->SetPosition(Middle(here) + Engine::Vec3{500.f, 0.f, 0.f});
    Seconds(0.5f);
    EXPECT_TRUE(here.instantiatedRoom->object().activeSelf());
    EXPECT_FALSE(here.instantiatedRoom->environmentGameObject->activeSelf());
    // The minimap follows the player to the far room.
    minimapObject->SetPosition(Middle(*far));
    Seconds(0.5f);
    EXPECT_TRUE(far->instantiatedRoom->object().activeSelf());
    EXPECT_FALSE(here.instantiatedRoom->object().activeSelf());
    // The passes stop during the event itself, with no frame in between. Moving the minimap back
    // would switch the room on at the next pass, so a full second with it still off shows that
    // none came.
    GameStaticEvents::InvokeAdvanceFloorEvent(2, Biome::Grassland);
    EXPECT_FALSE(activate->running());
    minimapObject->SetPosition(Middle(here));
    Seconds(1.f);
    EXPECT_FALSE(here.instantiatedRoom->object().activeSelf()) << "stopped with the floor";
}

}  // namespace
}  // namespace Duskreach::Dungeon
