// duskreach: the game window. Options for check runs:
//   --frames N               draw N frames and quit
//   --screenshot FILE.png    write the last frame to a PNG file
//   --test-scene             open the drawing test scene instead of the title
//   --seed N                 seed the engine's random sources: one seed plays one set of floors
//   --start-run CLASS        past the title into the run with that class (Warrior, Ranger, ...)
//   --floor N                with --start-run: start on floor N (1 is the first)
//   --boss-room              begin in the floor's boss room, its stage open (with --start-run,
//                            or for the first run entered from the town)
//   --show-fps               show the frame rate in the top right corner
//   --print-buttons          log the buttons on the screen and where they are, whenever they change
//   --print-events           log every name raised on the game's string channel
#include "app/button_report.h"
#include "app/game_event_report.h"
#include "app/scripted_start.h"
#include "app/test_scene.h"
#include "engine/platform/app_window.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_scenes.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace Duskreach;
    Engine::AppWindowDef def;
    bool testScene = false;
    bool scripted = false;
    bool printButtons = false;
    bool printEvents = false;
    App::ScriptedStartDef start;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            def.frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--screenshot" && i + 1 < argc) {
            def.screenshotPath = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            Engine::Random::InitState(seed);
            Engine::SharedRandom::Seed(seed);
            Engine::Guid::Seed(seed);
        } else if (arg == "--test-scene") {
            testScene = true;
        } else if (arg == "--start-run" && i + 1 < argc) {
            scripted = true;
            start.className = argv[++i];
        } else if (arg == "--floor" && i + 1 < argc) {
            start.floor = std::max(1, std::atoi(argv[++i])) - 1;
        } else if (arg == "--boss-room") {
            start.bossRoom = true;
        } else if (arg == "--show-fps") {
            def.showFrameRate = true;
        } else if (arg == "--print-buttons") {
            printButtons = true;
        } else if (arg == "--print-events") {
            printEvents = true;
        } else {
            Engine::Log::Error("Unknown option '{}'. Options: --frames N, --screenshot FILE.png, --seed N, --test-scene, "
                               "--start-run CLASS, --floor N, --boss-room, --show-fps, --print-buttons, --print-events", arg);
            return 2;
        }
    }
    Engine::World world;
    if (start.bossRoom && !scripted) start.skipTitle = false;
    return Engine::RunAppWindow(world, def, [testScene, scripted, start, printButtons, printEvents](Engine::World& w) {
        if (printButtons) App::StartButtonReport(w);
        if (printEvents) App::StartGameEventReport(w);
        if (testScene) {
            App::RegisterTestScene(w);
            w.scenes().Load(App::kTestSceneName);
            return;
        }
        Foundation::GameScenes::Register(w);
        if (scripted || start.bossRoom) {
            App::StartScripted(w, start);
            return;
        }
        w.scenes().Load(Foundation::Settings::loginSceneName);
    });
}
