#include "abilities/targeting/blink_targeted.h"

#include "abilities/ability_data.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "assembly/game_manager.h"
#include "support/ability_player_double.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Targeting {
namespace {

using Foundation::GameStaticEvents;
using Player::SkillAction;

// The current room, the player at its origin: floor over x -4..4, y -2..2; its walls left of
// x = -4 and below y = -3 (the strip between the floor and the lower wall is the room's, with
// no floor drawn); a door whose face is at y = 1.5; a pillar over x 2.8..3.4. A second room
// lies farther left, its wall right of x = -9.
class BlinkTargetedTest : public ::testing::Test {
protected:
    BlinkTargetedTest() {
        // Inactive: only its current room is wanted, not a run of floors.
        run = &world.CreateObject("run", nullptr, false).AddComponent<Foundation::GameManager>();
        Engine::Object& here = Room("here", current);
        Box(here, "floor", {0.f, 0.f}, {8.f, 4.f}, "Room");
        Box(here, "left wall", {-4.25f, 0.f}, {0.5f, 8.f}, "Obstacle");
        Box(here, "lower wall", {0.f, -3.25f}, {8.f, 0.5f}, "Obstacle");
        Box(here, "door", {0.f, 1.6f}, {1.f, 0.2f}, "Obstacle").SetTag("RoomDoor");
        Box(here, "pillar", {3.1f, 0.f}, {0.6f, 1.f}, "Obstacle");
        Engine::Object& there = Room("there", other);
        Box(there, "right wall", {-8.75f, 0.f}, {0.5f, 8.f}, "Obstacle");
        Box(there, "floor", {-11.f, 0.f}, {4.f, 4.f}, "Room");
        run->SetCurrentRoom(&current);

        Engine::Object& o = world.CreateObject("player");
        o.SetTag("Player");
        player = &o.AddComponent<Testing::AbilityPlayerDouble>();
        physics.SyncTransforms();

        blink = std::make_shared<BlinkTargeted>();
        blink->targetingRange = 5.f;
        blink->castRadius = 0.25f;
        blink->obstacleLayer = Engine::LayerMask::GetMask({"Obstacle"});
        blink->roomLayer = Engine::LayerMask::GetMask({"Room"});
    }

    Engine::Object& Room(const char* name, Dungeon::Room& record) {
        Engine::Object& o = world.CreateObject(name);
        auto& placed = o.AddComponent<Dungeon::InstantiatedRoom>();
        placed.room = &record;
        record.id = name;
        record.instantiatedRoom = &placed;
        return o;
    }
    Engine::Object& Box(Engine::Object& room, const char* name, Engine::Vec2 at, Engine::Vec2 size, const char* layer) {
        Engine::Object& o = world.CreateObject(name, &room);
        o.SetLayer(Engine::LayerMask::NameToLayer(layer));
        o.SetPosition({at.x, at.y, 0.f});
        o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = size, .isTrigger = std::string(layer) == "Room"});
        return o;
    }
    // Holds the dash button, drags, lets go: where the blink lands.
    Engine::Vec3 Aim(Engine::Vec2 drag) {
        auto data = std::make_shared<AbilityData>(&player->object());
        blink->StartTargeting(data, SkillAction::Dodge, {});
        GameStaticEvents::InvokeAbilityDragEvent(drag);
        world.Step(0.02f);
        GameStaticEvents::InvokeAbilityRealeasedEvent(SkillAction::Dodge);
        world.Step(0.02f);
        return data->targetPoint;
    }

    // Before the world, so that the run controller goes before the rooms it points at.
    Dungeon::Room current, other;
    Engine::World world;
    Engine::Physics& physics = world.GetService<Engine::Physics>();
    Foundation::GameManager* run = nullptr;
    Testing::AbilityPlayerDouble* player = nullptr;
    std::shared_ptr<BlinkTargeted> blink;
};

TEST_F(BlinkTargetedTest, WhereABlinkLands) {
    const float e = AimedTargeting::kEllipse;
    struct Case {
        const char* name;
        Engine::Vec2 drag;
        Engine::Vec2 want;
    };
    const Case cases[] = {
        // The sweep meets the pillar beyond the spot; the spot itself is free floor.
        {"a free spot on the floor", {0.3f, 0.f}, {1.5f, 0.f}},
        {"a door on the way, the spot free", {0.f, 0.3f}, {0.f, 1.4f}},
        {"past the room's wall", {-1.2f, 0.f}, {-3.9f, 0.f}},
        {"inside the pillar", {0.6f, 0.f}, {2.7f, 0.f}},
        // No floor drawn there, but the room's own wall lies ahead.
        {"the room's strip without floor", {0.f, -0.6f}, {0.f, -5.f * 0.6f * e}},
    };
    for (const Case& c : cases) {
        const Engine::Vec3 at = Aim(c.drag);
        EXPECT_NEAR(at.x, c.want.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, c.want.y, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(at.z, 0.f) << c.name;
    }
}

TEST_F(BlinkTargetedTest, OnlyTheCurrentRoomsWallsCountAsInside) {
    // Behind the other room's wall, or with no wall ahead at all: outside.
    EXPECT_FALSE(blink->IsInsideRoomBounds({-7.f, 0.f}, {0.f, 0.f}));
    EXPECT_FALSE(blink->IsInsideRoomBounds({0.f, 6.f}, {0.f, 0.f}));
    EXPECT_TRUE(blink->IsInsideRoomBounds({0.f, -2.5f}, {0.f, 0.f}));
    // Once the run has moved on, the same walls are another room's.
    run->SetCurrentRoom(&other);
    EXPECT_FALSE(blink->IsInsideRoomBounds({0.f, -2.5f}, {0.f, 0.f}));
}

TEST_F(BlinkTargetedTest, WithNothingMetAndNoFreeSpotThePlayerStays) {
    // Up and to the right: past the door's end and the pillar, beyond the floor, no wall ahead.
    EXPECT_EQ(blink->FindBlinkPosition({0.f, 0.f}, {3.f, 4.f}), (Engine::Vec2{0.f, 0.f}));
}

TEST_F(BlinkTargetedTest, ACopyShowsNoIndicator) {
    blink->targetingType = Enums::TargetingType::Blink;
    blink->indicatorMaterial = "Aim";
    blink->rangeRequired = true;
    blink->closeTargetDefault = false;
    auto copy = std::static_pointer_cast<BlinkTargeted>(blink->Clone());
    EXPECT_EQ(copy->targetingType, Enums::TargetingType::Self);
    EXPECT_TRUE(copy->indicatorMaterial.empty());
    EXPECT_FALSE(copy->rangeRequired);
    EXPECT_FALSE(copy->closeTargetDefault);
    EXPECT_FLOAT_EQ(copy->targetingRange, 5.f);
    EXPECT_EQ(copy->roomLayer, blink->roomLayer);
}

}  // namespace
}  // namespace Duskreach::Abilities::Targeting
