#include "engine/platform/app_window.h"

#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST(AppWindowTest, AFallbackDriverThatShowsNothingCountsAsNoDisplay) {
    // With no display variables SDL would fall back to its offscreen driver.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    Testing::LogCapture log;
    World world;
    bool setupRan = false;
    int code = RunAppWindow(world, {}, [&](World&) { setupRan = true; });
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(setupRan);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a display"));
}

}  // namespace
}  // namespace Duskreach::Engine
