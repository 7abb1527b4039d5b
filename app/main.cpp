// duskreach: the game window. Options for check runs:
//   --frames N               draw N frames and quit
//   --screenshot FILE.png    write the last frame to a PNG file
#include "app/test_scene.h"
#include "engine/app_window.h"
#include "engine/log.h"
#include "engine/world.h"

#include <algorithm>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace Duskreach;
    Engine::AppWindowDef def;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            def.frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--screenshot" && i + 1 < argc) {
            def.screenshotPath = argv[++i];
        } else {
            Engine::Log::Error("Unknown option '{}'. Options: --frames N, --screenshot FILE.png", arg);
            return 2;
        }
    }
    Engine::World world;
    return Engine::RunAppWindow(world, def, [](Engine::World& w) {
        App::RegisterTestScene(w);
        w.scenes().Load(App::kTestSceneName);
    });
}
