#pragma once
// Builds the run's skill upgrade window (three cards and a close button) and the "+" button of
// each skill slot, on their own screen canvas.
namespace Duskreach::Engine {
class World;
}

namespace Duskreach::UI {

class SkillUpgraderUI;

SkillUpgraderUI& BuildSkillUpgradeWindow(Engine::World& world);

}  // namespace Duskreach::UI
