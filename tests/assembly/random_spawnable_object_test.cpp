/*
 * Checks a weighted random picker whose weights are grouped by dungeon level. The picker finds the
 * current level through the game manager, adds up the weights listed for it and maps one draw to
 * an item. A bare world with a game manager and two empty levels is enough, since the levels are
 * told apart by their address alone.
 */
#include "foundation/pools/random_spawnable_object.h"

#include "dungeon/dungeon_level_so.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Duskreach::Foundation {
namespace {

class RandomSpawnableObjectTest : public ::testing::Test {
protected:
    // The static state of the game manager is reset before a new one is added and again in
    // TearDown, so no test sees the run of another.
    void SetUp() override {
        GameManager::InitializeOnLoad();
        run = &world.CreateObject("run").AddComponent<GameManager>();
        run->dungeonLevelList = {first, second};
        run->currentDungeonFloor = 0;
    }
    void TearDown() override { GameManager::InitializeOnLoad(); }

    Engine::World world;
    GameManager* run = nullptr;
    std::shared_ptr<const Dungeon::DungeonLevelSO> first = std::make_shared<Dungeon::DungeonLevelSO>();
    std::shared_ptr<const Dungeon::DungeonLevelSO> second = std::make_shared<Dungeon::DungeonLevelSO>();
};

TEST_F(RandomSpawnableObjectTest, DrawsOverTheWholeWeightsOfTheCurrentFloorOnly) {
    RandomSpawnableObject<std::string> picker({
        {second.get(), {{"other", 50}}},
        {first.get(), {{"a", 2}, {"never", 0}}},
        {first.get(), {{"b", 3}}},
    });
    // Seeding twice with the same value lets the test see the draw that GetItem is about to make.
    // Weights 2 and 3 share the draws 0 to 4: 0 and 1 give a, 2 to 4 give b. The 50 belongs to the
    // other level and must not count.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        Engine::Random::InitState(seed);
        const int r = Engine::Random::Range(0, 5);
        Engine::Random::InitState(seed);
        EXPECT_EQ(picker.GetItem(), r <= 1 ? "a" : "b") << "draw " << r;
    }
    EXPECT_EQ(picker.weightValueTotal, 5);
    // The zero-weight item keeps its place in the list but owns no draw, so b sits at index 2 with
    // the bounds 2 to 4.
    ASSERT_EQ(picker.chanceBoundariesList.size(), 3u);
    EXPECT_EQ(picker.chanceBoundariesList[0].highBoundaryValue, 1);
    EXPECT_EQ(picker.chanceBoundariesList[2].lowBoundaryValue, 2);
    EXPECT_EQ(picker.chanceBoundariesList[2].highBoundaryValue, 4);
}

TEST_F(RandomSpawnableObjectTest, NothingForTheFloorGivesTheDefault) {
    RandomSpawnableObject<int> picker({{second.get(), {{7, 1}}}});
    // The only entry belongs to the second level while the floor is 0, so the default int comes
    // back. Moving to floor 1 makes 7 the sole choice.
    EXPECT_EQ(picker.GetItem(), 0);
    run->currentDungeonFloor = 1;
    EXPECT_EQ(picker.GetItem(), 7);
    GameManager::InitializeOnLoad();
    EXPECT_EQ(picker.GetItem(), 0) << "outside a run";
}

}  // namespace
}  // namespace Duskreach::Foundation
