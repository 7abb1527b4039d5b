#include "combat/scene_player.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

// The kept handle answers while its object is the player; it is found again when it switches off,
// loses the tag or goes, and a world without a player has none.
TEST(ScenePlayerTest, KeepsThePlayerAndFindsItAgainWhenItGoes) {
    Engine::World world;
    EXPECT_EQ(ScenePlayer::Find(world), nullptr);
    Engine::Object& first = world.CreateObject("First");
    first.SetTag(std::string(Foundation::Settings::playerTag));
    Engine::Object& second = world.CreateObject("Second");
    second.SetTag(std::string(Foundation::Settings::playerTag));
    EXPECT_EQ(ScenePlayer::Find(world), &first);
    EXPECT_EQ(ScenePlayer::Find(), &first) << "the current world's";

    first.SetActive(false);
    EXPECT_EQ(ScenePlayer::Find(world), &second);
    first.SetActive(true);
    second.SetTag("Untagged");
    EXPECT_EQ(ScenePlayer::Find(world), &first);
    world.Destroy(first);
    EXPECT_EQ(ScenePlayer::Find(world), nullptr) << "a player being destroyed is not handed out";
    world.FlushDestroyed();
    EXPECT_EQ(ScenePlayer::Find(world), nullptr);
}

}  // namespace
}  // namespace Duskreach::Combat
