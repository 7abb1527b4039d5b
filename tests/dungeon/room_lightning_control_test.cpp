/*
 * Builds a small test floor in a world, raises the static events for a finished floor and a
 * changed room, and steps frames to watch the lighting follow. A room starts dimmed, its floor
 * fades to lit in half a second, then its scenery appears and fades, and only after that does the
 * room count as lit. The fade needs both events, in either order. The fixture also records the
 * room changes that the player's own movement raises, so the last test can check when walking into
 * a room counts as entering it.
 */
#include "dungeon/room_lightning_control.h"

#include "dungeon/door.h"
#include "dungeon/door_lighting_control.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/environment.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room_materials.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_layer.h"
#include "foundation/shared/game_static_events.h"
#include "support/dungeon_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;

// Each test gets its own world and freshly built floor, while the asset registry and the events
// are static and shared. SetUp and TearDown therefore both reset the assets.
class RoomLightningControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Assets::Reset();
        Testing::RegisterTestDungeon();
        level = Testing::MakeTestFloor("Test");
        builder = Testing::BuildTestFloor(world, level);
        ASSERT_NE(builder, nullptr);
        // The event is static and the callback captures this fixture, so the connection has to be
        // cleared before the fixture goes away.
        listening += GameStaticEvents::OnRoomChanged.Subscribe([this](Engine::Handle<Room> r) { changed.push_back(r.get()); });
    }
    void TearDown() override {
        listening.Clear();
        DungeonBuilder::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    // The lookup result is dereferenced unchecked, so the id has to be a room of the test floor,
    // such as Room1, Room2 or Boss.
    Room& room(const char* id) { return *builder->dungeonBuilderRoomDictionary.Get(id); }
    // Hands back the shared material itself, so tests can compare it by identity with Dimmed() and
    // Lit(). During a fade it is a different material, known by the name VariableLit.
    const std::shared_ptr<Engine::Material>& Ground(const char* id) {
        return room(id).instantiatedRoom->Tilemap("groundTilemap")->sharedMaterial();
    }
    // Steps whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a product
    // just below 6 still gives 6 frames and not 5.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 60.f + 0.5f), 1.f / 60.f); }

    Engine::World world;
    DungeonBuilder* builder = nullptr;
    std::shared_ptr<DungeonLevelSO> level;
    std::vector<Room*> changed;
    Engine::Connections listening;
};

TEST_F(RoomLightningControlTest, ARoomFadesFromDimToLitInHalfASecondTheFirstTimeOnly) {
    EXPECT_EQ(Ground("Room1"), RoomMaterials::Dimmed());
    EXPECT_FLOAT_EQ(RoomMaterials::Dimmed()->GetFloat(RoomMaterials::kAlphaSlider, -1.f), 0.f)
        << "the builder and the fades share one slider property";
    // The room change comes before the floor is built here. It starts nothing yet, but it is not
    // lost: the built event below sets off the fade.
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    Seconds(0.1f);
    EXPECT_EQ(Ground("Room1"), RoomMaterials::Dimmed()) << "the floor is not built yet";
    GameStaticEvents::InvokeDungeonBuiltEvent();
    // 15 frames, about half of the half-second fade. The slider bounds of 0.3 and 0.7 leave room
    // for a frame or two of delay at the start.
    Seconds(0.25f);
    // A copy of the pointer, so the fading material can still be read whatever the tilemap shows
    // later.
    const auto fading = Ground("Room1");
    EXPECT_EQ(fading->name(), "VariableLit");
    EXPECT_GT(fading->GetFloat(RoomMaterials::kAlphaSlider), 0.3f);
    EXPECT_LT(fading->GetFloat(RoomMaterials::kAlphaSlider), 0.7f);
    EXPECT_FALSE(room("Room1").isLit);
    Seconds(0.35f);
    EXPECT_EQ(Ground("Room1"), RoomMaterials::Lit());
    // The floor is lit already, but isLit waits for the scenery's fade as well. This brings the
    // total to 1.2 seconds, past both fades.
    Seconds(0.6f);
    EXPECT_TRUE(room("Room1").isLit);
    EXPECT_EQ(Ground("Room2"), RoomMaterials::Dimmed()) << "only the entered room";
    for (Door* door : room("Room1").instantiatedRoom->Doors())
        for (auto* light : door->object().GetComponentsInChildren<DoorLightingControl>(true)) EXPECT_TRUE(light->isLit);

    // A second fade would put the VariableLit material back on the floor, so three frames are
    // enough to notice one.
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    Seconds(0.05f);
    EXPECT_EQ(Ground("Room1"), RoomMaterials::Lit()) << "a lit room starts no fade";
}

// The scenery waits hidden and dimmed, shows when its room lights and fades in after the floor:
// the pieces that give light end glowing, the others lit.
TEST_F(RoomLightningControlTest, TheSceneryShowsWhenItsRoomLightsAndFadesToItsOwnLook) {
    InstantiatedRoom& placed = *room("Room1").instantiatedRoom;
    ASSERT_TRUE(placed.environmentGameObject);
    EXPECT_FALSE(placed.environmentGameObject->activeSelf());
    // The scenery is still hidden at this point, so the search has to ask for inactive children
    // too.
    std::vector<Environment*> scenery = placed.object().GetComponentsInChildren<Environment>(true);
    ASSERT_EQ(scenery.size(), 2u);
    for (Environment* piece : scenery) EXPECT_EQ(piece->spriteRenderer->sharedMaterial(), RoomMaterials::Dimmed());
    // The opposite order to the fade test above: the floor is built first and the room change
    // starts the fade at once.
    GameStaticEvents::InvokeDungeonBuiltEvent();
    GameStaticEvents::InvokeRoomChangedEvent(&room("Room1"));
    Seconds(0.4f);
    EXPECT_FALSE(placed.environmentGameObject->activeSelf()) << "after the floor's fade";
    // 0.75 seconds in all: the floor's fade ended at about 0.5, so the scenery is now halfway
    // through its own and the room is not lit yet.
    Seconds(0.35f);
    EXPECT_TRUE(placed.environmentGameObject->activeSelf());
    for (Environment* piece : scenery) EXPECT_EQ(piece->spriteRenderer->sharedMaterial()->name(), "VariableLit");
    EXPECT_FALSE(room("Room1").isLit);
    Seconds(0.6f);
    for (Environment* piece : scenery)
        EXPECT_EQ(piece->spriteRenderer->sharedMaterial(), piece->hasLighting ? RoomMaterials::Glow() : RoomMaterials::Lit())
            << piece->object().name();
    EXPECT_TRUE(room("Room1").isLit);
}

TEST_F(RoomLightningControlTest, ThePlayerWalkingInRaisesTheRoomChangeOnceTheFloorIsBuilt) {
    Engine::Object& player = world.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(Engine::LayerMask::NameToLayer("Player"));
    // Without gravity the player stays exactly where each step of the test puts it.
    player.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
    player.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
    auto centre = [](const Room& r) {
        return Engine::Vec3{(r.lowerBounds.x + r.upperBounds.x) / 2.f, (r.lowerBounds.y + r.upperBounds.y) / 2.f, 0.f};
    };
    player.SetPosition(centre(room("Room1")));
    Seconds(0.1f);
    EXPECT_TRUE(changed.empty()) << "not before the floor is built";
    // No frame runs between this event and the move to a doorway, so physics never sees the player
    // inside Room1 on a built floor and Room1 adds nothing to the recorded changes.
    GameStaticEvents::InvokeDungeonBuiltEvent();
    // In a doorway the player is not yet in the room: its doors must not lock behind nobody.
    const Room& r2 = room("Room2");
    for (const Doorway& d : r2.doorwayList) {
        if (!d.isConnected) continue;
        // Doorway positions are in template cells, so they are converted to floor cells first.
        // Adding 0.5 to each axis then puts the player in the middle of the cell.
        const CellXY cell = r2.TemplateToFloor(d.position);
        player.SetPosition({cell.x + 0.5f, cell.y + 0.5f, 0.f});
        Seconds(0.1f);
    }
    EXPECT_TRUE(changed.empty()) << "standing in a doorway";
    player.SetPosition(centre(room("Room2")));
    Seconds(0.1f);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], &room("Room2"));
    EXPECT_TRUE(room("Room2").isPreviouslyVisited);
    player.SetPosition(centre(room("Boss")));
    Seconds(0.1f);
    EXPECT_EQ(changed.size(), 1u) << "the boss room's trigger is off until its stage";

    // A shut door stays shut while the player presses against it.
    InstantiatedRoom& placed = *room("Room2").instantiatedRoom;
    // The doors are locked first and the player is then put right on one for 12 frames, long
    // enough for an unlocked door to react to the contact.
    placed.LockDoors();
    Door* door = placed.Doors().front();
    player.SetPosition(door->object().position());
    Seconds(0.2f);
    EXPECT_FALSE(door->isOpen);
    EXPECT_TRUE(door->doorCollider->enabled());
}

}  // namespace
}  // namespace Duskreach::Dungeon
