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

}  // namespace
}  // namespace Duskreach::Enemies
