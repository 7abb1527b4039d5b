/*
 * Checks that file names resolve inside the player's folder and that the default folder follows
 * XDG_DATA_HOME. Both the chosen folder and the environment belong to the whole process, so each
 * test puts them back at its end; a later test would otherwise inherit them.
 */
#include "engine/save/user_folder.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Duskreach::Engine {
namespace {

TEST(UserFolderTest, FileNamesStayInsideThePlayersFolder) {
    UserFolder::Set("/tmp/player");
    EXPECT_EQ(UserFolder::File("Player_Achievements.achievements"), std::filesystem::path("/tmp/player/Player_Achievements.achievements"));
    EXPECT_EQ(UserFolder::File("TestPlayerID/old.achievements"), std::filesystem::path("/tmp/player/TestPlayerID/old.achievements"));
    Testing::LogCapture log;
    // A refused name gives an empty path. "a/../../b" starts inside the folder: its first ".."
    // cancels "a" and the second climbs out, so the name has to be judged as a whole.
    EXPECT_TRUE(UserFolder::File("../etc/passwd").empty());
    EXPECT_TRUE(UserFolder::File("a/../../b").empty());
    EXPECT_TRUE(UserFolder::File("/etc/passwd").empty());
    EXPECT_TRUE(UserFolder::File("").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    UserFolder::Set({});
}

// The default is kept between calls but follows the environment it comes from.
TEST(UserFolderTest, TheKeptDefaultFollowsTheEnvironment) {
    const char* was = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the pointer from getenv; afterwards `was` just tells
    // whether the variable existed.
    const std::string saved = was ? was : "";
    UserFolder::Set({});
    setenv("XDG_DATA_HOME", "/tmp/first", 1);
    EXPECT_EQ(UserFolder::Current(), std::filesystem::path("/tmp/first/duskreach"));
    setenv("XDG_DATA_HOME", "/tmp/second", 1);
    EXPECT_EQ(UserFolder::Current(), std::filesystem::path("/tmp/second/duskreach"));
    EXPECT_EQ(UserFolder::Path(), UserFolder::Current());
    UserFolder::Set("/tmp/set");
    EXPECT_EQ(UserFolder::Current(), std::filesystem::path("/tmp/set"));
    UserFolder::Set({});
    EXPECT_EQ(UserFolder::Current(), std::filesystem::path("/tmp/second/duskreach"));
    if (was)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace Duskreach::Engine
