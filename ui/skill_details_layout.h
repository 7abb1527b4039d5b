#pragma once
// The skill details and stats panel of the run HUD, with the HUD button that opens it.
namespace Duskreach::Engine {
class World;
}

namespace Duskreach::UI {

class SkillDetailsDisplay;

SkillDetailsDisplay& BuildSkillDetailsPanel(Engine::World& world);

}  // namespace Duskreach::UI
