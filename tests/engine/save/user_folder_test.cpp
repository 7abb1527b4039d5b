#include "engine/save/user_folder.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

TEST(UserFolderTest, FileNamesStayInsideThePlayersFolder) {
    UserFolder::Set("/tmp/player");
    EXPECT_EQ(UserFolder::File("Player_Achievements.achievements"), std::filesystem::path("/tmp/player/Player_Achievements.achievements"));
    EXPECT_EQ(UserFolder::File("TestPlayerID/old.achievements"), std::filesystem::path("/tmp/player/TestPlayerID/old.achievements"));
    Testing::LogCapture log;
    EXPECT_TRUE(UserFolder::File("../etc/passwd").empty());
    EXPECT_TRUE(UserFolder::File("a/../../b").empty());
    EXPECT_TRUE(UserFolder::File("/etc/passwd").empty());
    EXPECT_TRUE(UserFolder::File("").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    UserFolder::Set({});
}

}  // namespace
}  // namespace Duskreach::Engine
