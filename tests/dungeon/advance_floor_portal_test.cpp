/*
 * Follows a floor portal from closed, through its growth, to the step that starts an advance, and
 * checks where a boss room places its pair. Static events drive the portal, while feet with
 * trigger colliders are moved on and off it and the recorder notes the requests it receives. Since
 * the recorder carries out no advance, an open portal stays open until the test sends the advance
 * event itself. World steps must follow a move, as contact is found during them.
 */
#include "dungeon/advance_floor_portal.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "support/dungeon_kit.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;

// Records the advances a portal starts.
struct AdvanceRecorder : Testing::RunControllerDouble {
    // Holds one entry per request, true for a change of biome, so its size also shows whether one
    // step in asked twice.
    std::vector<bool> advances;
    void StartAdvanceFloor(bool isBiomeChanging) override { advances.push_back(isBiomeChanging); }
};

class AdvanceFloorPortalTest : public ::testing::Test {
protected:
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 60.f + 0.5f), 1.f / 60.f); }

    // A body with feet tagged for the ground, on the player's layer or the enemies' one.
    Engine::Object& Feet(const char* layer, Engine::Vec3 at) {
        // The collider sits on a child object while the body is what gets moved, so the feet
        // follow their parent. Zero gravity keeps the body where it was put. The tag is the same
        // for both kinds of feet; the layer alone tells the player from an enemy.
        Engine::Object& body = world.CreateObject("Body");
        body.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
        Engine::Object& feet = world.CreateObject("GroundHitbox", &body);
        feet.SetTag(std::string(Foundation::Settings::groundHitbox));
        feet.SetLayer(Engine::LayerMask::NameToLayer(layer));
        feet.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f, .isTrigger = true});
        body.SetPosition(at);
        return body;
    }

    // Three frames run after creation, 0.05 s at 60 a second, so the portal has had its start
    // before a test sends it an event.
    AdvanceFloorPortal& Portal(bool biomeChanging, float spawnDuration = 2.f) {
        AdvanceFloorPortal& p = CreateAdvanceFloorPortal(world.CreateObject("Room"), kAt,
                                                         {.isBiomeChangingPortal = biomeChanging, .spawnDuration = spawnDuration});
        Seconds(0.05f);
        return p;
    }

    // Returns the biome of the first look whose object is active; -1 cast to Biome stands for
    // none.
    Biome ShownLook(const AdvanceFloorPortal& p) {
        for (const BiomePortal& look : p.biomePortals)
            if (look.portalPrefab->activeSelf()) return look.biome;
        return static_cast<Biome>(-1);
    }

    // The two spots lie 10 units apart, far more than the feet's radius of 0.25, so a move between
    // them is a full entry or a full leave.
    static constexpr Engine::Vec3 kAt{10.f, 10.f, 0.f};
    static constexpr Engine::Vec3 kAway{20.f, 10.f, 0.f};
    Engine::World world;
    AdvanceRecorder run;
};

TEST_F(AdvanceFloorPortalTest, APlainPortalOpensAfterTheBossGrowingOverItsDurationAndThePlayerStepsUp) {
    AdvanceFloorPortal& portal = Portal(false);
    Engine::Object& player = Feet("PlayerHitbox", kAway);
    EXPECT_FALSE(portal.shown()) << "closed at the floor's start";
    EXPECT_FALSE(portal.interactable);

    GameStaticEvents::InvokeBiomeShiftedEvent(Biome::Desert);
    Seconds(0.1f);
    EXPECT_FALSE(portal.shown()) << "a shift is not the plain portal's business";

    // The event shows the portal at once, before a frame is stepped, and the growth then takes the
    // default 2 s.
    GameStaticEvents::InvokeBossClearedEvent();
    EXPECT_EQ(ShownLook(portal), Biome::Castle) << "the look of the floor's biome";
    EXPECT_FLOAT_EQ(portal.object().localScale().x, AdvanceFloorPortal::kClosedScaleX) << "the first frame stands at the start";
    const float y = portal.object().localScale().y;
    Seconds(1.f);
    // One of two seconds has gone, so x stands midway between the closed and the open scale. The
    // growth widens x alone, which is why y is compared with its value from before.
    EXPECT_NEAR(portal.object().localScale().x, 0.255f, 0.02f) << "halfway";
    EXPECT_FLOAT_EQ(portal.object().localScale().y, y);
    EXPECT_FALSE(portal.interactable);
    // The player enters at 1 s and leaves at 1.2 s, while the portal is still opening. Leaving
    // matters, because the later move onto it then counts as a new entry. The waits add up to 60 +
    // 12 + 54 = 126 frames, or 2.1 s, just past the duration.
    player.SetPosition(kAt);
    Seconds(0.2f);
    player.SetPosition(kAway);
    Seconds(0.9f);
    EXPECT_TRUE(run.advances.empty()) << "not usable while it opens";
    EXPECT_TRUE(portal.interactable);
    EXPECT_FLOAT_EQ(portal.object().localScale().x, AdvanceFloorPortal::kOpenScaleX);

    player.SetPosition(kAt);
    Seconds(0.1f);
    EXPECT_EQ(run.advances, std::vector<bool>{false}) << "one step in, one advance in the same biome";
    Seconds(0.5f);
    EXPECT_EQ(run.advances.size(), 1u) << "standing in it starts nothing more";
    EXPECT_TRUE(portal.shown()) << "it stays open until the advance closes it";

    // Closing answers the advance event, not the player's step, and the same event makes the
    // portal unusable again.
    GameStaticEvents::InvokeAdvanceFloorEvent(1, Biome::Castle);
    EXPECT_FALSE(portal.shown());
    EXPECT_FALSE(portal.interactable);
}

TEST_F(AdvanceFloorPortalTest, ABiomeChangingPortalOpensOnlyOnAnAnnouncedShiftInTheNewBiomesLook) {
    AdvanceFloorPortal& portal = Portal(true, 0.5f);
    GameStaticEvents::InvokeBossClearedEvent();
    // This is twice the 0.5 s growth time, so an opening begun by the boss event would be complete
    // by now.
    Seconds(1.f);
    EXPECT_FALSE(portal.shown()) << "no shift was rolled";
    EXPECT_FALSE(portal.interactable);

    GameStaticEvents::InvokeBiomeShiftedEvent(Biome::Snowland);
    EXPECT_EQ(portal.currentBiome, Biome::Snowland);
    EXPECT_EQ(ShownLook(portal), Biome::Snowland);
    Seconds(0.6f);
    ASSERT_TRUE(portal.interactable);
    // These feet are created on the open portal. Contact found in the next frames counts as
    // entering, even though they never stood outside.
    Feet("PlayerHitbox", kAt);
    Seconds(0.1f);
    EXPECT_EQ(run.advances, std::vector<bool>{true}) << "into the new biome";

    GameStaticEvents::InvokeBiomeChangedEvent(Biome::Snowland);
    GameStaticEvents::InvokeAdvanceFloorEvent(1, Biome::Snowland);
    EXPECT_FALSE(portal.shown());
}

TEST_F(AdvanceFloorPortalTest, OnlyThePlayersFeetTakeTheWayAndALooklessPortalStillWorks) {
    AdvanceFloorPortal& portal = Portal(false, 0.2f);
    // With the list empty no look can match the biome. Becoming usable depends on the growth time
    // and not on a look being shown, so 0.3 s is enough for an opening of 0.2 s.
    portal.biomePortals.clear();
    GameStaticEvents::InvokeBossClearedEvent();
    Seconds(0.3f);
    ASSERT_TRUE(portal.interactable) << "no look for the biome: it opens unseen";
    EXPECT_FALSE(portal.shown());

    // The enemy's feet stay on the portal for the rest of the test, so the single advance counted
    // later comes from the player alone.
    Feet("GroundHitbox", kAt);
    Seconds(0.2f);
    EXPECT_TRUE(run.advances.empty()) << "an enemy's feet";
    Engine::Object& player = Feet("PlayerHitbox", kAway);
    Seconds(0.1f);
    player.SetPosition(kAt);
    Seconds(0.1f);
    EXPECT_EQ(run.advances.size(), 1u);
    // Stepping off and on again while the advance runs takes no second floor.
    EXPECT_FALSE(portal.interactable);
    // The first advance already made the portal unusable, so this second entry is ignored even
    // though the player really left and came back.
    player.SetPosition(kAway);
    Seconds(0.1f);
    player.SetPosition(kAt);
    Seconds(0.1f);
    EXPECT_EQ(run.advances.size(), 1u) << "one step, one floor";
}

// The real room build: a boss room gets its two portals on open floor, closed; no other room does.
TEST(FloorPortalPlacementTest, TheBossRoomStandsBothPortalsOnOpenFloor) {
    Engine::Assets::Reset();
    Testing::RegisterTestDungeon();
    auto level = Testing::MakeTestFloor("Test");
    Engine::World world;
    DungeonBuilder* built = Testing::BuildTestFloor(world, level);
    ASSERT_NE(built, nullptr);
    DungeonBuilder& builder = *built;
    // One frame lets the components made during the build start before they are inspected.
    world.Step(1.f / 60.f);
    for (const auto& [id, room] : builder.dungeonBuilderRoomDictionary) {
        SCOPED_TRACE(id);
        InstantiatedRoom* placed = room->instantiatedRoom.get();
        ASSERT_NE(placed, nullptr);
        std::vector<AdvanceFloorPortal*> portals = placed->object().GetComponentsInChildren<AdvanceFloorPortal>(true);
        if (!room->roomNodeType->isBossRoom) {
            EXPECT_TRUE(portals.empty());
            continue;
        }
        ASSERT_EQ(portals.size(), 2u);
        // Unequal flags demand one portal of each kind, in either order.
        EXPECT_NE(portals[0]->isBiomeChangingPortal, portals[1]->isBiomeChangingPortal) << "a plain one and a biome one";
        const RoomPenaltyGrid& cells = placed->aStarRoomMovementPenalty;
        for (AdvanceFloorPortal* p : portals) {
            EXPECT_FALSE(p->shown());
            // The position is mapped back to a cell of the room's own grid, and no value means it
            // lies outside. The loops then take offsets -2 to 2 on both axes, so all 25 cells
            // around the portal's own must be walkable.
            const std::optional<CellXY> at = cells.WorldToIndex(p->object().position());
            ASSERT_TRUE(at.has_value()) << "inside the room";
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di) EXPECT_TRUE(cells.IsWalkable(at->x + di, at->y + dj)) << di << "," << dj;
        }
        const Engine::Vec3 a = portals[0]->object().position(), b = portals[1]->object().position();
        EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 4.f);
    }
    // The builder is destroyed and one step run while its world still exists, before the static
    // state and the assets are reset.
    world.Destroy(builder.object());
    world.Step(1.f / 60.f);
    DungeonBuilder::InitializeOnLoad();
    Engine::Assets::Reset();
}

}  // namespace
}  // namespace Duskreach::Dungeon
