#pragma once
// Builds the end-of-run screens on a screen canvas of their own, over the HUD and under the
// run's fade layer: the run statistics screen with "Continue", and the results screen with
// "Skip" and "Return to town". Both start hidden; whoever builds them binds the buttons.
namespace Duskreach::Engine {
class Button;
class Object;
class World;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class RunStatisticsScreen;
class RunResultsScreen;

struct RunEndScreens {
    RunStatisticsScreen* statistics = nullptr;
    Engine::Button* continueButton = nullptr;
    RunResultsScreen* results = nullptr;
    Engine::Button* skipButton = nullptr;
    Engine::Button* returnButton = nullptr;
};

RunEndScreens BuildRunEndScreens(Engine::World& world);

}  // namespace Duskreach::Meta
