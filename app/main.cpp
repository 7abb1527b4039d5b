// duskreach: the game window. `duskreach --help` lists the options for check runs.
#include "app/button_report.h"
#include "app/command_line.h"
#include "app/game_event_report.h"
#include "app/scripted_start.h"
#include "app/test_scene.h"
#include "engine/platform/app_window.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_scenes.h"
#include "foundation/shared/settings.h"

#include <cstdio>
#include <string>
#include <vector>

// Reads the options, seeds the random sources and runs the window with a start-up function that
// picks the first scene. A bad option prints to stderr and returns 2, and help prints to stdout
// and returns 0, both before a window is asked for. The start-up function adds the reports before
// any scene is loaded, then prefers the test scene, next a scripted start, and otherwise loads the
// login scene.
int main(int argc, char** argv) {
    using namespace Duskreach;
    using App::CommandLine;
    using App::CommandLineResult;
    const CommandLineResult parsed = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "duskreach: %s\n%s\n", parsed.error.c_str(), App::UsageLine().c_str());
        return 2;
    }
    const CommandLine& line = parsed.line;
    if (line.help) {
        std::fputs(App::HelpText().c_str(), stdout);
        return 0;
    }
    Engine::AppWindowDef def;
    def.frames = line.frames;
    def.screenshotPath = line.screenshotPath;
    def.showFrameRate = line.showFrameRate;
    if (line.seed) {
        // Seeded before the world is made, so that nothing in it can draw first; without --seed
        // these sources are left as they are.
        Engine::Random::InitState(*line.seed);
        Engine::SharedRandom::Seed(*line.seed);
        Engine::Guid::Seed(*line.seed);
    }
    const bool testScene = line.testScene;
    const bool scripted = line.scripted;
    const bool printButtons = line.printButtons;
    const bool printEvents = line.printEvents;
    App::ScriptedStartDef start = line.start;
    Engine::World world;
    // --boss-room alone names no class, so the title stays and the player picks one; the scripted
    // start then waits for the run.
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
