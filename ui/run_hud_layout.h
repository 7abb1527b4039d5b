#pragma once
// The run HUD's own canvas: the vitals panel in the upper left corner and the experience globe
// with the level beside it, and the bars over the enemies. The skill and dodge buttons are the touch controls' canvas; the
// skill-point buttons the upgrade window's.
namespace Duskreach::Engine {
class World;
}

namespace Duskreach::UI {

class AttributesDisplay;
class ExpDisplay;

struct RunHud {
    AttributesDisplay* vitals = nullptr;
    ExpDisplay* experience = nullptr;
};

RunHud BuildRunHud(Engine::World& world);

}  // namespace Duskreach::UI
