#pragma once
// The run HUD's two passive rows below the vitals: the run's blessings, and under them the class
// passive, stat boosts and set effects, each with its hold tooltip.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::UI {

class PassiveDisplay;

struct PassiveRows {
    PassiveDisplay* blessings = nullptr;
    PassiveDisplay* passives = nullptr;
};

PassiveRows BuildPassiveRows(Engine::Object& hudRoot);

}  // namespace Duskreach::UI
