/*
 * Checks the effects that move an enemy or announce its action: the jump, the instant move, the
 * lunge and the plain action. Where the path or end point can be computed without running the
 * world, the tests ask the effect for it directly. The others start the effect on a spawned enemy,
 * step the world and compare position, events and completion reports. Distances are chosen along
 * one axis so that the expected end points can be worked out by hand.
 */
#include "enemies/effects/add_jump_dislocate_effect.h"

#include "enemies/effects/add_enemy_action_effect.h"
#include "enemies/effects/add_movement_effect.h"
#include "effect_fixture.h"
#include "enemies/path_finding/room_path_grid.h"

#include <cmath>

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::AddEnemyActionEffect;
using Enemies::Effects::AddJumpDislocateEffect;
using Enemies::Effects::AddMovementEffect;

TEST(JumpTest, PassesTheCurvesHeightAboveTheStraightLine) {
    AddJumpDislocateEffect jump;
    jump.dislocationTime = 0.5f;
    jump.maxJumpHeight = 2.f;
    jump.jumpAnimCurve.keys = {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}};
    const Engine::Vec3 start{0.f, 0.f, 0.f}, target{4.f, 0.f, 0.f};
    // A quarter second is half of the 0.5 s jump, so the straight line gives x = 2. The curve is 1
    // there and is scaled by the height of 2, which gives y = 2.
    const Engine::Vec3 mid = jump.JumpPosition(start, target, 0.25f);
    EXPECT_FLOAT_EQ(mid.x, 2.f);
    EXPECT_FLOAT_EQ(mid.y, 2.f);
    const Engine::Vec3 end = jump.JumpPosition(start, target, 0.5f);
    EXPECT_FLOAT_EQ(end.x, 4.f);
    EXPECT_FLOAT_EQ(end.y, 0.f);
    // Without keys the curve is a parabola peaking halfway.
    jump.jumpAnimCurve.keys.clear();
    EXPECT_FLOAT_EQ(jump.JumpPosition(start, target, 0.25f).y, 2.f);
}

class ActionEffectTest : public EffectFixture {};

// The ground position must match the aimed point at the end, with no height left over from the
// arc.
TEST_F(ActionEffectTest, AJumpLandsOnTheTargetPointAndReportsAfterItsTime) {
    Enemies::Enemy& enemy = Spawn();
    AddJumpDislocateEffect jump;
    jump.dislocationTime = 0.5f;
    jump.maxJumpHeight = 2.f;
    int reports = 0;
    float highest = 0.f;
    jump.StartEffect(Data(enemy, nullptr, {3.f, 0.f, 0.f}), [&] { ++reports; });
    // The loop stops at the first report and is capped at 40 frames, so a jump that does not
    // finish fails the check below instead of running on.
    for (int i = 0; i < 40 && !reports; ++i) {
        Frames(1);
        highest = std::max(highest, enemy.object().position().y);
    }
    EXPECT_EQ(reports, 1);
    // Height is sampled once a frame and a sample may miss the exact peak, hence the tolerance.
    EXPECT_NEAR(highest, 2.f, 0.05f);
    EXPECT_NEAR(enemy.object().position().x, 3.f, 1e-3f);
    EXPECT_NEAR(enemy.object().position().y, 0.f, 1e-3f);
}

TEST_F(ActionEffectTest, AnInstantMoveLandsAheadOfThePlayerShortOfTheAimedPoint) {
    Enemies::Enemy& enemy = Spawn();
    player.object->SetPosition({10.f, 0.f, 0.f});
    AddJumpDislocateEffect move;
    move.instantDislocation = true;
    // The player controller's last direction is down by default; with none the player's spot.
    move.predictPlayerPoisition = false;
    move.StartEffect(Data(enemy), {});
    // The enemy comes from x = 0 toward the player at 10 and lands one unit short, at 9. No frame
    // is run in between, so the move has to happen inside StartEffect.
    EXPECT_NEAR(enemy.object().position().x, 9.f, 1e-4f);
}

// A room whose layout has no spawn cells.
class RoomWithoutSpawnCells : public Enemies::PathFinding::RoomPathGridSource {
public:
    Enemies::PathFinding::RoomPathGrid grid;
    const Enemies::PathFinding::RoomPathGrid* CurrentRoomPathGrid() override { return &grid; }
};

TEST_F(ActionEffectTest, AMoveToASpawnCellOfARoomWithoutAnyGoesToTheAimedPoint) {
    Enemies::Enemy& enemy = Spawn();
    RoomWithoutSpawnCells room;
    auto* previous = Enemies::PathFinding::RoomPathGridSource::Current();
    // The current room is shared by the whole program and this one lives on the stack, so the
    // previous source must be put back before the test returns.
    Enemies::PathFinding::RoomPathGridSource::SetCurrent(&room);
    AddJumpDislocateEffect move;
    move.instantDislocation = true;
    move.moveToSpawnPosition = true;
    // Without a retarget the point handed in with the activation counts, not the player's
    // position.
    move.retarget = false;
    move.StartEffect(Data(enemy, nullptr, {5.f, 0.f, 0.f}), {});
    Enemies::PathFinding::RoomPathGridSource::SetCurrent(previous);
    // The aimed point is 5 and the same one-unit gap applies, which gives 4.
    EXPECT_NEAR(enemy.object().position().x, 4.f, 1e-4f);
}

TEST_F(ActionEffectTest, ALungeStopsShortOfAWallAndReportsTheActionPerformed) {
    Enemies::Enemy& enemy = Spawn();
    Engine::Object& wall = world.CreateObject("Wall");
    wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    wall.SetPosition({3.5f, 0.f, 0.f});
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 4.f}});
    // The wall's collider has to be started and stepped once before a cast can be expected to find
    // it.
    world.RunPendingStarts();
    Frames(1);
    AddMovementEffect lunge;
    lunge.maxDistance = 6.f;
    lunge.stopDistanceThreshold = 0.5f;
    lunge.modifiedSpeed = 200.f;
    lunge.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Obstacle"));
    const Engine::Vec3 end = lunge.EndPoint(enemy.object(), {}, {1.f, 0.f, 0.f});
    // The wall is 1 wide and centred at 3.5, so its near face is at 3. Less the threshold of 0.5,
    // the end point is 2.5.
    EXPECT_NEAR(end.x, 2.5f, 1e-3f);
    const Engine::Vec3 open = lunge.EndPoint(enemy.object(), {}, {-1.f, 0.f, 0.f});
    // Nothing stands on this side, so the full distance of 6 less the threshold of 0.5 remains.
    EXPECT_NEAR(open.x, -5.5f, 1e-3f);

    // A known base speed is set so that the last check can tell whether the lunge's changed speed
    // was taken back.
    enemy.Pathfinder->originalSpeed = 3.f;
    int performed = 0, reports = 0;
    auto c = enemy.combatEvents->OnEnemyActionPerformed.Subscribe([&] { ++performed; });
    lunge.StartEffect(Data(enemy, nullptr, {3.f, 0.f, 0.f}), [&] { ++reports; });
    Seconds(2.f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(performed, 1);
    // A range is checked because the body moves in whole frame steps and need not stop exactly on
    // the end point. The upper bound still keeps it clear of the wall's face at 3.
    EXPECT_GT(enemy.object().position().x, 1.5f);
    EXPECT_LT(enemy.object().position().x, 2.6f);
    EXPECT_FLOAT_EQ(enemy.Pathfinder->GetMovementSpeed(), 3.f) << "the speed is reset";
}

// A frame's step longer than the threshold used to carry the body past the end point, from
// where it ran on for good.
TEST_F(ActionEffectTest, ALungeWithASmallThresholdStopsAtItsEndPoint) {
    Enemies::Enemy& enemy = Spawn();
    enemy.Pathfinder->originalSpeed = 6.f;
    AddMovementEffect lunge;
    lunge.maxDistance = 3.f;
    lunge.stopDistanceThreshold = 0.01f;
    lunge.modifiedSpeed = 200.f;
    int reports = 0;
    lunge.StartEffect(Data(enemy, nullptr, {3.f, 0.f, 0.f}), [&] { ++reports; });
    // Two seconds are far more than the lunge needs, so a body that ran past its end point would
    // be well away by the check.
    Seconds(2.f);
    EXPECT_EQ(reports, 1);
    // The end point is 3 less the threshold of 0.01. The tolerance lets the body stop just about
    // one threshold to either side.
    EXPECT_NEAR(enemy.object().position().x, 2.99f, 0.011f);
}

TEST_F(ActionEffectTest, ALungeOfABodyWithoutSpeedEndsAtOnceInsteadOfHanging) {
    Enemies::Enemy& enemy = Spawn();
    // A body with no speed cannot get nearer to its end point, so arrival alone cannot end the
    // lunge. Both the action event and the report must still come, within 0.2 s.
    enemy.Pathfinder->originalSpeed = 0.f;
    AddMovementEffect lunge;
    lunge.maxDistance = 6.f;
    lunge.stopDistanceThreshold = 0.5f;
    int performed = 0, reports = 0;
    auto c = enemy.combatEvents->OnEnemyActionPerformed.Subscribe([&] { ++performed; });
    lunge.StartEffect(Data(enemy, nullptr, {3.f, 0.f, 0.f}), [&] { ++reports; });
    Seconds(0.2f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(performed, 1);
}

// Completion and duration are separate: the report comes during StartEffect, so the ability can go
// on, while the end of the action is an event about a second later.
TEST_F(ActionEffectTest, AnActionAnnouncesItselfCompletesAtOnceAndEndsASecondLater) {
    Enemies::Enemy& enemy = Spawn();
    std::vector<Enemies::EnemyAction> announced;
    // The negative start value makes the last check fail if the end event does not come.
    float endedAt = -1.f;
    auto c1 = enemy.combatEvents->OnEnemyAction.Subscribe([&](Enemies::EnemyAction a, Engine::Vec3, bool) { announced.push_back(a); });
    auto c2 = enemy.combatEvents->OnEnemyActionDurationEnded.Subscribe([&](Enemies::EnemyAction) { endedAt = Now(); });
    AddEnemyActionEffect action;
    int reports = 0;
    Mark();
    action.StartEffect(Data(enemy), [&] { ++reports; });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(announced, std::vector<Enemies::EnemyAction>{Enemies::EnemyAction::None});
    Seconds(1.1f);
    EXPECT_NEAR(endedAt, 1.f, kFrame * 1.5f);
}

}  // namespace
}  // namespace Duskreach::Testing
