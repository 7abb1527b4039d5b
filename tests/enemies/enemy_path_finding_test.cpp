#include "enemies/enemy_path_finding.h"

#include "engine/physics/layer_mask.h"
#include "engine/physics/tile_walls_collider.h"
#include "enemies/path_finding/room_path_grid.h"
#include "combat/movement_details_so.h"
#include "enemy_fixture.h"

#include <cmath>

namespace Duskreach::Enemies {
namespace {

using PathFinding::RoomPathGrid;
using Testing::EnemyFixture;

// A room given to the enemies directly, with its walls built as real colliders.
class FixedGrid : public PathFinding::RoomPathGridSource {
public:
    RoomPathGrid grid;
    const RoomPathGrid* CurrentRoomPathGrid() override { return &grid; }
};

class EnemyPathFindingTest : public EnemyFixture {
public:
    static std::shared_ptr<Combat::MovementDetailsSO> Speed(float speed) {
        auto m = std::make_shared<Combat::MovementDetailsSO>();
        m->minMoveSpeed = m->maxMoveSpeed = speed;
        return m;
    }
    FixedGrid source;
    EnemyPathFindingTest() { PathFinding::RoomPathGridSource::SetCurrent(&source); }
    ~EnemyPathFindingTest() override { PathFinding::RoomPathGridSource::SetCurrent(nullptr); }

    // A w x h room from (0, 0) with the given cells walled, walls also standing in the physics.
    void Room(int w, int h, const std::vector<std::pair<int, int>>& walls) {
        source.grid = {};
        source.grid.Resize({0, 0}, {w - 1, h - 1});
        Engine::TileWallGrid tiles;
        tiles.width = w;
        tiles.height = h;
        tiles.solid.assign(static_cast<std::size_t>(w * h), 0);
        for (auto [x, y] : walls) {
            source.grid.SetPenalty(x, y, 0);
            tiles.SetSolid(x, y, true);
        }
        Engine::Object& o = world.CreateObject("Walls");
        o.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
        o.AddComponent<Engine::TileWallsCollider>(Engine::TileWallsColliderDef{.grid = std::move(tiles)});
    }
};

TEST_F(EnemyPathFindingTest, TheChaseGoesRoundAWall) {
    // A wall across x = 5 from y = 0 to y = 7; the way round is above it.
    std::vector<std::pair<int, int>> walls;
    for (int y = 0; y <= 7; ++y) walls.emplace_back(5, y);
    Room(11, 11, walls);
    details->movementDetails = Speed(4.f);
    details->aggroRange = 12.f;
    details->chaseRange = 20.f;
    details->combatRange = 1.f;
    player.object->SetPosition({8.5f, 2.5f, 0.f});
    Enemy& e = Spawn({}, {2.5f, 2.5f, 0.f});
    float highest = 0.f;
    bool reached = false;
    for (int frame = 0; frame < 60 * 12 && !reached; ++frame) {
        Frames(1);
        const Engine::Vec3 p = e.object().position();
        highest = std::max(highest, p.y);
        ASSERT_FALSE(std::floor(p.x) == 5.f && p.y < 8.f) << "walked into the wall at " << p.x << "," << p.y;
        reached = std::hypot(p.x - 8.5f, p.y - 2.5f) < 2.5f;
    }
    EXPECT_TRUE(reached);
    EXPECT_GT(highest, 7.9f);  // over the top of the wall
}

// A room without spawn cells used to draw a random index into the empty list when the goal and
// its neighbours were walled; now there is simply no path.
TEST_F(EnemyPathFindingTest, AWalledGoalInARoomWithoutSpawnCellsGivesNoPath) {
    std::vector<std::pair<int, int>> walls;
    for (int x = 4; x <= 6; ++x)
        for (int y = 4; y <= 6; ++y) walls.emplace_back(x, y);
    Room(11, 11, walls);
    Enemy& e = Spawn({}, {1.5f, 1.5f, 0.f});
    Dungeon::Cell cell;
    EXPECT_FALSE(EnemyPathFinding::GetNearestNonObstaclePosition(source.grid, {5.5f, 5.5f, 0.f}, cell));
    EXPECT_FALSE(e.Pathfinder->CreatePath({5.5f, 5.5f, 0.f}));
    source.grid.spawnPositionArray = {{9, 9}};
    ASSERT_TRUE(e.Pathfinder->CreatePath({5.5f, 5.5f, 0.f}));
    EXPECT_FLOAT_EQ(e.Pathfinder->movementSteps.front().x, 9.5f);
}

TEST_F(EnemyPathFindingTest, ABodyInsideAWallWithNoWayOutAndNoPreferredCellStays) {
    std::vector<std::pair<int, int>> walls;
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y) walls.emplace_back(x, y);
    Room(6, 6, walls);
    Enemy& e = Spawn({}, {0.5f, 0.5f, 0.f});
    EXPECT_FALSE(e.Pathfinder->CreatePath({4.5f, 4.5f, 0.f}));
    EXPECT_FLOAT_EQ(e.object().position().x, 0.5f);
    // With a preferred cell near enough, the body is moved there and finds its way.
    source.grid.preferredPathList = {{3, 3, 0}};
    source.grid.SetPenalty(3, 3, 1);
    EXPECT_TRUE(e.Pathfinder->CreatePath({4.5f, 4.5f, 0.f}));
    EXPECT_FLOAT_EQ(e.object().position().x, 3.5f);
}

TEST_F(EnemyPathFindingTest, SlowsAddUpAndAreFlooredAndCancellingChangesReset) {
    details->movementDetails = Speed(2.f);
    Room(4, 4, {});
    Enemy& e = Spawn();
    int resets = 0, updates = 0;
    Engine::Connection a = e.motionEvents->OnMoveSpeedReset.Subscribe([&] { ++resets; });
    Engine::Connection b = e.motionEvents->OnMoveSpeedUpdated.Subscribe([&](float) { ++updates; });
    e.motionEvents->InvokeMoveSpeedChangedEvent(-0.6f, 5.f);
    e.motionEvents->InvokeMoveSpeedChangedEvent(-0.6f, 5.f);
    EXPECT_NEAR(e.Pathfinder->moveSpeed, 0.002f, 1e-6f);
    e.Pathfinder->ResetSpeed();
    resets = updates = 0;
    e.motionEvents->InvokeMoveSpeedChangedEvent(0.3f, 5.f);
    e.motionEvents->InvokeMoveSpeedChangedEvent(-0.3f, 5.f);
    EXPECT_EQ(resets, 1);
    EXPECT_FLOAT_EQ(e.Pathfinder->moveSpeed, 2.f);
}

// A follower whose brain is switched off, so only the test sets its goal.
class FollowerTest : public EnemyPathFindingTest {
public:
    Enemy* e = nullptr;
    EnemyPathFinding* pf = nullptr;
    void Make(Engine::Vec3 at = {1.5f, 1.5f, 0.f}) {
        details->movementDetails = Speed(2.f);
        e = &Spawn({}, at);
        Brain(*e).SetEnabled(false);
        pf = e->Pathfinder.get();
    }
    std::int64_t Frame() const { return world.clock().frameCount; }
    // Steps until the follower takes its goal as reference; the number of frames, or -1.
    int FramesUntilRebuild(Engine::Vec3 goal, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (pf->referencePosition.x == goal.x && pf->referencePosition.y == goal.y) return i;
        }
        return -1;
    }
};

TEST_F(FollowerTest, AGoalMovedByExactlyFiveWaitsForTheCooldownAndAFartherOneForTheSlotOnly) {
    Room(12, 4, {});
    Make();
    pf->referencePosition = {1.5f, 1.5f, 0.f};
    pf->currentEnemyPathRebuildCooldown = 100.f;
    pf->MoveTo({6.5f, 1.5f, 0.f});  // exactly 5
    EXPECT_EQ(FramesUntilRebuild({6.5f, 1.5f, 0.f}, 130), -1);
    pf->referencePosition = {1.5f, 1.5f, 0.f};
    pf->MoveTo({6.51f, 1.5f, 0.f});
    // The slot comes 10 frames on: nothing before it, the rebuild on it.
    pf->SetUpdateFrameNumber(static_cast<int>((Frame() + 10) % 60));
    const int frames = FramesUntilRebuild({6.51f, 1.5f, 0.f}, 60);
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    EXPECT_FLOAT_EQ(pf->currentEnemyPathRebuildCooldown, EnemyPathFinding::kRebuildCooldown);
}

// The slots count from the world's beat restart (a floor's start), not from the world's first
// frame: a floor's enemies rebuild on the same frames however long the game ran before it.
TEST_F(FollowerTest, TheRebuildSlotCountsFromTheWorldsBeatRestart) {
    Room(12, 4, {});
    Make();
    Frames(37);
    pf->referencePosition = {1.5f, 1.5f, 0.f};
    pf->currentEnemyPathRebuildCooldown = 0.f;
    world.RestartBeats();
    pf->SetUpdateFrameNumber(10);
    pf->MoveTo({9.5f, 1.5f, 0.f});
    EXPECT_EQ(FramesUntilRebuild({9.5f, 1.5f, 0.f}, 60), 10);
}

TEST_F(FollowerTest, APathInsideTheStartCellEndsAtOnceWithPositionReachedAndIdle) {
    Room(4, 4, {});
    Make();
    int reached = 0, idle = 0;
    Frames(2);
    Engine::Connection a = e->motionEvents->OnPositionReached.Subscribe([&] { ++reached; });
    Engine::Connection b = e->motionEvents->OnIdle.Subscribe([&] { ++idle; });
    pf->currentEnemyPathRebuildCooldown = 0.f;
    pf->MoveTo({1.4f, 1.7f, 0.f});
    pf->SetUpdateFrameNumber(static_cast<int>((Frame() + 1) % 60));
    Frames(1);
    EXPECT_TRUE(pf->hasPath);
    EXPECT_TRUE(pf->movementSteps.empty());
    world.Step(EnemyFixture::kFrame * 2);  // at least one physics step
    EXPECT_EQ(reached, 1);
    EXPECT_GE(idle, 2);  // the rebuild's and the follower's end
    EXPECT_FLOAT_EQ(e->object().position().x, 1.5f);
}

TEST_F(FollowerTest, ABodyWalledInGoesToTheFirstPreferredCellWithinFiveElseTheNearest) {
    std::vector<std::pair<int, int>> walls;
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y) walls.emplace_back(x, y);
    Room(12, 12, walls);
    Make();
    struct Case {
        std::vector<Dungeon::Cell> preferred;
        float x, y;
    };
    const Case cases[] = {
        // squared distances from (1, 1): 32, 18, 8: the first below 25 in list order wins
        {{{5, 5, 0}, {4, 4, 0}, {3, 3, 0}}, 4.5f, 4.5f},
        // 128, 50, 72: none within, the nearest wins
        {{{9, 9, 0}, {6, 6, 0}, {7, 7, 0}}, 6.5f, 6.5f},
        // two equally near: the earlier
        {{{1, 7, 0}, {7, 1, 0}}, 1.5f, 7.5f},
    };
    for (const Case& c : cases) {
        e->object().SetPosition({1.5f, 1.5f, 0.f});
        source.grid.preferredPathList = c.preferred;
        for (const Dungeon::Cell& p : c.preferred) source.grid.SetPenalty(p.x, p.y, 1);
        EXPECT_TRUE(pf->CreatePath({10.5f, 10.5f, 0.f}));
        EXPECT_FLOAT_EQ(e->object().position().x, c.x);
        EXPECT_FLOAT_EQ(e->object().position().y, c.y);
    }
}

// Ability motion calls the path mode from its physics-step routine. With fewer physics steps
// than frames a gate on the frame count could miss the slot for good; the path mode counts its
// own calls instead.
TEST_F(FollowerTest, ThePathModeRebuildsWhenItsCallsSkipTheSlotFrames) {
    Room(12, 4, {});
    Make();
    pf->SetUpdateFrameNumber(1);
    const Engine::Vec3 goal{9.5f, 1.5f, 0.f};
    bool rebuilt = false;
    for (int i = 0; i < 240 && !rebuilt; ++i) {
        Frames(1);
        if (Frame() % 2 == 0) pf->PathToPosition(goal, 1.f);  // only on even frames: slot 1 never seen
        rebuilt = pf->referencePosition.x == goal.x;
    }
    EXPECT_TRUE(rebuilt);
    // The body moves itself toward the goal, without motion events.
    const float before = e->object().position().x;
    int motions = 0;
    Engine::Connection c = e->motionEvents->OnPositionMotion.Subscribe([&](Engine::Vec3, Engine::Vec3, float) { ++motions; });
    Frames(30);
    EXPECT_GT(e->object().position().x, before + 0.3f);
    EXPECT_EQ(motions, 0);
}

}  // namespace
}  // namespace Duskreach::Enemies
