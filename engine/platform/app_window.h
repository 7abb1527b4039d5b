#pragma once
// Runs a World in a resizable SDL window: real frame time through World::Step, every SDL event
// to the input service and pointer events to the interface, focus, minimise and close to the
// world's application notifications, sound through the mixer when there is a device, and, when
// asked, a frame-rate text in the bottom left corner. With no display it logs why and returns 1 instead of
// crashing.
#include <functional>
#include <string>

namespace Duskreach::Engine {

class World;

struct AppWindowDef {
    std::string title = "Duskreach";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // A developer's aid: it sits over the game's own corner widgets, so it is off unless asked.
    bool showFrameRate = false;
    // A check run: draw this many frames, then quit (0 runs until the window closes).
    int frames = 0;
    // Written from the last frame of a check run (or of a normal run, when it ends).
    std::string screenshotPath;
};

// setup builds the first scene once the window and devices exist. Returns the exit code.
int RunAppWindow(World& world, const AppWindowDef& def, const std::function<void(World&)>& setup);

}  // namespace Duskreach::Engine
