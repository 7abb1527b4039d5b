#pragma once
// A check run's ears: every name raised on the game's string channel goes to the log, as
//     Game event: CharacterDeath
// so that a script playing the real window knows when a death, a scene change or the end of a
// run has happened.
#include "engine/core/component.h"

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::App {

class GameEventReport : public Engine::Component {
protected:
    void OnCreate() override;
};

// Leaves a GameEventReport that outlives the scene loads.
void StartGameEventReport(Engine::World& world);

}  // namespace Duskreach::App
