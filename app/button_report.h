#pragma once
// A check run's eyes: whenever the set of buttons a person could click changes, one log line
// names each with its centre in window pixels from the top left, as
//     Buttons shown: Start @ 640,430 | Quit @ 640,520
// so that a script playing the real window knows what is on the screen and where to click.
#include "engine/core/component.h"

#include <string>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::App {

class ButtonReport : public Engine::Component {
public:
    // The line for the buttons shown now; "Buttons shown:" alone when there are none.
    static std::string Describe(Engine::World& world);

protected:
    void LateTick() override;

private:
    std::string last_;
};

// Leaves a ButtonReport that outlives the scene loads.
void StartButtonReport(Engine::World& world);

}  // namespace Duskreach::App
