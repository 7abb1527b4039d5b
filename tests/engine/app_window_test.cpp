#include "engine/app_window.h"

#include "engine/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Duskreach::Engine {
namespace {

TEST(AppWindowTest, WithoutADisplayItExplainsAndFailsCleanly) {
    // A video driver that does not exist stands in for a machine without a display.
    ::setenv("SDL_VIDEODRIVER", "none-such", 1);
    Testing::LogCapture log;
    World world;
    bool setupRan = false;
    int code = RunAppWindow(world, {}, [&](World&) { setupRan = true; });
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(setupRan);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a display"));
}

}  // namespace
}  // namespace Duskreach::Engine
