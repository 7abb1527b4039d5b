/*
 * Checks the static helpers reached through Dungeon::Utils, from pure geometry to lookups of
 * rooms, spawn points and components. The first tests need no scene and pass numbers straight in.
 * The room tests share a fixture that links a Room, its InstantiatedRoom and a GameManager,
 * because the helper for the nearest spawn cell takes no room and must find the current one
 * itself. Where randomness is involved, the generator is seeded first: Engine::Random for points
 * in a circle, Engine::SharedRandom for picks and shuffles.
 */
#include "dungeon/utils.h"
#include "foundation/shared/utils.h"

#include "abilities/ability_data.h"
#include "abilities/skill_spawn_type.h"
#include "combat/ranged_entity.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Duskreach::Foundation {
namespace {

// The whole chain of Utils, down from the rooms.
using Utils = Dungeon::Utils;

using Engine::Vec2;
using Engine::Vec3;

// Each sector is 45 degrees wide and open at its lower end: 22.5 is still E while 22.6 is NE, and
// -22.5 is SE while -22.4 is E. W spans the seam, so both 180 and -180 give it. Angles are not
// wrapped: 190 gives S, although the same direction written as -170 lies in W. NaN also ends at S.
TEST(UtilsGeometryTest, EightFacingSectorsIncludeTheirUpperBoundary) {
    struct Case {
        float angle;
        FaceDirection face;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{0.f, FaceDirection::E}, Case{22.5f, FaceDirection::E}, Case{22.6f, FaceDirection::NE},
                   Case{67.5f, FaceDirection::NE}, Case{112.5f, FaceDirection::N}, Case{157.5f, FaceDirection::NW},
                   Case{180.f, FaceDirection::W}, Case{-180.f, FaceDirection::W}, Case{-157.5f, FaceDirection::W},
                   Case{-112.5f, FaceDirection::SW}, Case{-67.5f, FaceDirection::S}, Case{-22.5f, FaceDirection::SE},
                   Case{-22.4f, FaceDirection::E}, Case{190.f, FaceDirection::S}, Case{nan, FaceDirection::S}})
        EXPECT_EQ(Utils::GetFaceEightDirection(c.angle), c.face) << "angle " << c.angle;
}

// Sectors are 60 degrees wide and again closed at the upper end: 0 belongs to SE, 0.1 to 60 is NE,
// 120 is N and 180 is NW. Exactly -180 gives S although -179 gives SW, so the two spellings of due
// west, 180 and -180, face different ways.
TEST(UtilsGeometryTest, SixFacingSectorsHaveNoEastOrWest) {
    struct Case {
        float angle;
        FaceDirection face;
    };
    for (Case c : {Case{0.f, FaceDirection::SE}, Case{0.1f, FaceDirection::NE}, Case{60.f, FaceDirection::NE},
                   Case{120.f, FaceDirection::N}, Case{180.f, FaceDirection::NW}, Case{-180.f, FaceDirection::S},
                   Case{-179.f, FaceDirection::SW}, Case{-120.f, FaceDirection::SW}, Case{-60.f, FaceDirection::S},
                   Case{-59.f, FaceDirection::SE}})
        EXPECT_EQ(Utils::GetFaceSixDirection(c.angle), c.face) << "angle " << c.angle;
}

// The diagonal components are the rounded 0.71, not 0.7071, so a snapped diagonal is slightly
// longer than 1. Inputs need not be normalized or exact: (-1, -0.9) lies at about -138 degrees and
// snaps to the -135 diagonal, and (0.1, -1) at about -84 degrees snaps to straight down.
TEST(UtilsGeometryTest, SnapToCardinalUsesExactDiagonals) {
    EXPECT_EQ(Utils::SnapVectorToCardinal({0.f, 0.f}), (Vec2{1.f, 0.f})) << "the zero vector's angle is 0";
    EXPECT_EQ(Utils::SnapVectorToCardinal({1.f, 1.f}), (Vec2{0.71f, 0.71f}));
    EXPECT_EQ(Utils::SnapVectorToCardinal({-1.f, -0.9f}), (Vec2{-0.71f, -0.71f}));
    EXPECT_EQ(Utils::SnapVectorToCardinal({-1.f, 0.f}), (Vec2{-1.f, 0.f}));
    EXPECT_EQ(Utils::SnapVectorToCardinal({0.1f, -1.f}), (Vec2{0.f, -1.f}));
}

// The tilt shrinks only the vertical half-axis, by its cosine: radius 2 at 60 degrees gives 2 *
// 0.5 = 1. A point 0.9 above the centre is therefore inside and one 1.1 above is outside, while
// sideways the full 2 still counts. The centre's z of 5 against the points' 0 shows that depth is
// ignored.
TEST(UtilsGeometryTest, EllipseIsAGroundCircleSeenUnderTheTilt) {
    const Vec3 c{1.f, 2.f, 5.f};
    EXPECT_TRUE(Utils::ContainedInEllipse({1.f, 2.9f, 0.f}, c, 2.f, 60.f));
    EXPECT_FALSE(Utils::ContainedInEllipse({1.f, 3.1f, 0.f}, c, 2.f, 60.f));
    EXPECT_TRUE(Utils::ContainedInEllipse({2.9f, 2.f, 0.f}, c, 2.f, 60.f));
    EXPECT_TRUE(Utils::ContainedInEllipse({3.f, 2.f, 0.f}, c, 2.f, 60.f)) << "the border is inside";
    EXPECT_TRUE(Utils::ContainedInEllipse({1.f, 3.9f, 0.f}, c, 2.f, 0.f)) << "no tilt: a circle";
}

// The angle of a vector ignores z, but the squared distance includes it: 1 + 4 + 4 = 9.
TEST(UtilsGeometryTest, AnglesAndAlignment) {
    EXPECT_FLOAT_EQ(Utils::GetAngleFromVector({0.f, -2.f, 7.f}), -90.f);
    const Vec3 d = Utils::GetDirectionVectorFromAngle(90.f);
    EXPECT_NEAR(d.x, 0.f, 1e-6f);
    EXPECT_NEAR(d.y, 1.f, 1e-6f);
    EXPECT_FLOAT_EQ(Utils::SquaredDistance({1.f, 2.f, 3.f}, {0.f, 0.f, 1.f}), 9.f);

    Engine::World world;
    Engine::Object& a = world.CreateObject("a");
    Engine::Object& b = world.CreateObject("b");
    b.SetPosition({-1.f, 0.f, 0.f});
    Utils::AlignTo(a, b);
    // The absolute value is compared because 180 and -180 are the same rotation, and either may
    // come back for a target straight to the left.
    EXPECT_NEAR(std::abs(a.rotationZ()), 180.f, 1e-4f);
}

// The fixed seed makes the 50 rounds repeatable. The small tolerances absorb float rounding at the
// rim and at the edge of the arc.
TEST(UtilsGeometryTest, PointsInACircleStayInside) {
    Engine::Random::InitState(3);
    for (int i = 0; i < 50; ++i) {
        const Vec3 p = Utils::GetPointInCircle({1.f, 1.f, 4.f}, 2.f, false);
        EXPECT_LE(Utils::SquaredDistance(p, {1.f, 1.f, 4.f}), 4.f + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 4.f);
        // With true the point lies on the rim, so its squared distance is 2 * 2 = 4. The 90 degree
        // arc is centred on the given direction, which leaves at most 45 degrees to either side of
        // +x.
        const Vec3 e = Utils::GetPointInCircle({0.f, 0.f, 0.f}, 2.f, true, {1.f, 0.f, 0.f}, 90.f);
        EXPECT_NEAR(Utils::SquaredDistance(e, {}), 4.f, 1e-4f);
        EXPECT_LE(std::abs(Utils::GetAngleFromVector(e)), 45.f + 1e-3f);
    }
}

// The grid starts at (10, 10) with cells of size 1, so (12.5, 12.5) falls in cell (2, 2). Range 0
// keeps that cell alone. Range 1 adds the neighbour in x and the one in z, which shows that z
// counts, while (0, 0, 0) is two cells off on both axes. Results keep the order of the input list.
TEST(UtilsGeometryTest, GridCellsInRangeCountInCells) {
    Dungeon::Grid grid{{10.f, 10.f, 0.f}, 1.f};
    const std::vector<Dungeon::Cell> cells{{2, 2, 0}, {0, 0, 0}, {3, 2, 0}, {2, 2, 1}};
    EXPECT_EQ(Utils::GetGridCellPositionsInRange(grid, cells, {12.5f, 12.5f, 0.f}, 0.f),
              (std::vector<Dungeon::Cell>{{2, 2, 0}}));
    EXPECT_EQ(Utils::GetGridCellPositionsInRange(grid, cells, {12.5f, 12.5f, 0.f}, 1.f),
              (std::vector<Dungeon::Cell>{{2, 2, 0}, {3, 2, 0}, {2, 2, 1}}));
}

// Supplies a current room with a grid of cell size 2 at the origin, so cell (x, y) maps to world
// (2x, 2y). Spawn cells and path cells start empty, and each test fills in what it needs.
class UtilsRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Run here and again in TearDown, so that a GameManager from one test's world does not
        // carry over into another test.
        GameManager::InitializeOnLoad();
        placed = &world.CreateObject("room").AddComponent<Dungeon::InstantiatedRoom>();
        placed->grid = {{0.f, 0.f, 0.f}, 2.f};
        room.instantiatedRoom = placed;
        // The room and its placed instance point at each other, so a helper can start from either
        // side.
        placed->room = &room;
        manager = &world.CreateObject("run").AddComponent<GameManager>();
        manager->currentRoom = &room;
    }
    void TearDown() override { GameManager::InitializeOnLoad(); }
    Engine::World world;
    Dungeon::Room room;
    Dungeon::InstantiatedRoom* placed = nullptr;
    GameManager* manager = nullptr;
};

// Cells (3, 0) and (-3, 0) map to (6, 0) and (-6, 0), both 6 away from the origin, and the earlier
// entry wins. From (-5, 1) the second is clearly closer. Without spawn cells the result is empty,
// so callers must check it before dereferencing.
TEST_F(UtilsRoomTest, NearestSpawnCellIsTheFirstOfEqualsAndNoneWithoutCells) {
    EXPECT_FALSE(Utils::GetSpawnPositionNearestToPlayer({0.f, 0.f, 0.f}).has_value());
    room.spawnPositionArray = {{3, 0}, {-3, 0}, {0, 5}};
    const auto p = Utils::GetSpawnPositionNearestToPlayer({0.f, 0.f, 0.f});
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, (Vec3{6.f, 0.f, 0.f}));
    EXPECT_EQ(*Utils::GetSpawnPositionNearestToPlayer({-5.f, 1.f, 0.f}), (Vec3{-6.f, 0.f, 0.f}));
}

// Cell (10, 10) maps to (20, 20), far beyond the radius of 2, so the given centre itself comes
// back. Cell (1, 0) maps to (2, 0), about 1.41 away, and as the only candidate in range it is the
// one certain answer.
TEST_F(UtilsRoomTest, SuitablePositionFallsBackToTheCentre) {
    placed->preferredPathList = {{10, 10, 0}};
    EXPECT_EQ(Utils::GetSuitableRoomWorldPosition(room, {1.f, 1.f, 0.f}, 2.f), (Vec3{1.f, 1.f, 0.f}));
    placed->preferredPathList.push_back({1, 0, 0});
    EXPECT_EQ(Utils::GetSuitableRoomWorldPosition(room, {1.f, 1.f, 0.f}, 2.f), (Vec3{2.f, 0.f, 0.f}));
}

// Its fire point (7, 8) differs from both the user's position and the target point in the test
// below, so a mix-up of the three sources would show.
struct Shooter : Engine::Component, Combat::IRangedEntity {
    void PerformRangedAttack() override {}
    Engine::Vec3 GetFirePoint() const override { return {7.f, 8.f, 0.f}; }
    Engine::Vec3 GetRangedTarget() const override { return {}; }
    Engine::Object* GetTransform() const override { return nullptr; }
};

// A fire point needs an IRangedEntity on the user. Until the Shooter is added, that spawn type
// falls back to the user's position; afterwards only the fire point result changes.
TEST(UtilsGeometryTest, SpawnPointsFollowTheSpawnType) {
    using Abilities::SkillSpawnType;
    Engine::World world;
    Engine::Object& user = world.CreateObject("user");
    user.SetPosition({1.f, 2.f, 0.f});
    Abilities::AbilityData data{&user, {4.f, 5.f, 0.f}};
    EXPECT_EQ(Utils::GetSpawnPoint(data, SkillSpawnType::OnFirePoint), (Vec3{1.f, 2.f, 0.f})) << "a user that does not shoot";
    EXPECT_EQ(Utils::GetSpawnPoint(data, SkillSpawnType::OnTargetPoint), (Vec3{4.f, 5.f, 0.f}));
    EXPECT_EQ(Utils::GetSpawnPoint(data, SkillSpawnType::OnCasterPoint), (Vec3{1.f, 2.f, 0.f}));
    // A value that matches none of the spawn types above also yields the user's position.
    EXPECT_EQ(Utils::GetSpawnPoint(data, static_cast<SkillSpawnType>(9)), (Vec3{1.f, 2.f, 0.f}));
    user.AddComponent<Shooter>();
    EXPECT_EQ(Utils::GetSpawnPoint(data, SkillSpawnType::OnFirePoint), (Vec3{7.f, 8.f, 0.f}));
    EXPECT_EQ(Utils::GetSpawnPoint(data, SkillSpawnType::OnCasterPoint), (Vec3{1.f, 2.f, 0.f}));
}

TEST(UtilsRandomTest, PicksAndShufflesUseTheSharedGenerator) {
    // An empty list gives a value-initialized element, so for int the result cannot be told apart
    // from a real 0.
    EXPECT_EQ(Utils::GetRandomElement(std::vector<int>{}), 0);

    // Takes the first number after a one-element shuffle, then reseeds and takes the first number
    // without one. They are equal only if the shuffle left the generator's state alone.
    Engine::SharedRandom::Seed(11);
    std::vector<int> one{42};
    Utils::Shuffle(one);
    const std::uint32_t next = Engine::SharedRandom::Generator().NextUInt();
    Engine::SharedRandom::Seed(11);
    EXPECT_EQ(Engine::SharedRandom::Generator().NextUInt(), next) << "a one-element shuffle draws nothing";
    EXPECT_EQ(one, std::vector<int>{42});

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    Utils::Shuffle(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    // Only the contents are compared, since a shuffle may return any order but must not lose or
    // repeat an element.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Draws the index directly, then reseeds so that the helper repeats the same draw. The values
    // let the index be read back from the element: index 2 gives 10 * (2 + 1) = 30.
    Engine::SharedRandom::Seed(5);
    const int index = Engine::SharedRandom::Next(0, 3);
    Engine::SharedRandom::Seed(5);
    EXPECT_EQ(Utils::GetRandomElement(std::vector<int>{10, 20, 30}), 10 * (index + 1));
}

struct Marker : Engine::Component {};

// The node and the grandchild carry a Marker and the child between them does not. The downward
// search from the node fails, so it counts neither the node itself nor deeper levels. The upward
// search returns the grandchild's own Marker first, and from the bare child it climbs to the node.
TEST(UtilsSearchTest, ChildSearchLooksAtDirectChildrenOnlyAndParentSearchStartsAtSelf) {
    Engine::World world;
    Engine::Object& node = world.CreateObject("node");
    Engine::Object& child = world.CreateObject("child", &node);
    Engine::Object& grandchild = world.CreateObject("grandchild", &child);
    node.AddComponent<Marker>();
    grandchild.AddComponent<Marker>();

    Marker* found = nullptr;
    EXPECT_FALSE(Utils::TryGetComponentInChildren(node, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(Utils::TryGetComponentInParent(grandchild, found));
    EXPECT_EQ(found, grandchild.GetComponent<Marker>());
    EXPECT_TRUE(Utils::TryGetComponentInParent(child, found));
    EXPECT_EQ(found, node.GetComponent<Marker>());
    Marker& direct = child.AddComponent<Marker>();
    EXPECT_TRUE(Utils::TryGetComponentInChildren(node, found));
    EXPECT_EQ(found, &direct);
}

}  // namespace
}  // namespace Duskreach::Foundation
