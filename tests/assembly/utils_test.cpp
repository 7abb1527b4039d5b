/*
 * Checks text comparison and how Utils finds the player's character from the loaded scene. The
 * scene fixture registers three empty scenes and resets both managers around each test. One
 * character then outlives the scene changes while the test adds the manager that belongs to each
 * scene.
 */
#include "foundation/shared/utils.h"

#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "meta/town_scene_manager.h"
#include "player/character.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// A default string_view has a null data pointer and stands for absent text, while "" is present
// but empty. The == of string_view would call them equal, so the helper has to tell them apart
// itself. Case and trailing spaces count.
TEST(UtilsTest, IsComparesWholeTextsAndAbsentOnlyEqualsAbsent) {
    EXPECT_TRUE(Utils::Is(std::string_view{}, std::string_view{}));
    EXPECT_FALSE(Utils::Is(std::string_view{}, ""));
    EXPECT_TRUE(Utils::Is("Revive", "Revive"));
    EXPECT_FALSE(Utils::Is("Revive", "revive"));
    EXPECT_FALSE(Utils::Is("Revive", "Revive "));
}

class UtilsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::InitializeOnLoad();
        Meta::TownSceneManager::InitializeOnLoad();
        // The builders do nothing, so loading a scene makes it current and the test creates each
        // object itself.
        for (const char* name : {"LoginScene", "TownScene", "MainGameScene"}) world.scenes().Register(name, [](Engine::World&) {});
    }
    void TearDown() override {
        GameManager::InitializeOnLoad();
        Meta::TownSceneManager::InitializeOnLoad();
    }
    Engine::World world;
};

TEST_F(UtilsSceneTest, TheCurrentCharacterComesFromTheSceneItsManagerRuns) {
    world.scenes().Load("LoginScene");
    EXPECT_TRUE(Utils::InLoginScene());
    EXPECT_EQ(Utils::Character(), nullptr);

    Engine::Object& player = world.CreateObject("player");
    Player::Character& character = player.AddComponent<Player::Character>();
    // Without this, loading the next scene would destroy the player and leave the character
    // reference dangling.
    world.DontDestroyOnLoad(player);

    world.scenes().Load("MainGameScene");
    EXPECT_TRUE(Utils::InRunScene());
    EXPECT_EQ(Utils::Character(), nullptr) << "no run controller yet";
    GameManager& run = world.CreateObject("run", &world.CreateObject("holder")).AddComponent<GameManager>();
    run.character = &character;
    EXPECT_EQ(Utils::Character(), &character);

    world.scenes().Load("TownScene");
    EXPECT_TRUE(Utils::InTownScene());
    EXPECT_FALSE(Utils::InRunScene());
    // The character still exists here, so null shows that it is not searched for directly: the
    // scene's own manager has to name it.
    EXPECT_EQ(Utils::Character(), nullptr) << "the town asks its own manager";
    Meta::TownSceneManager& town = world.CreateObject("town").AddComponent<Meta::TownSceneManager>();
    town._currentCharacter = &character;
    EXPECT_EQ(Utils::Character(), &character);
}

}  // namespace
}  // namespace Duskreach::Foundation
