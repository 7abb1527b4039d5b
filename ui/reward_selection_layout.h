#pragma once
// Builds the run's reward selection window (three cards) and the architect's interaction panel
// (show the rewards, go up, go up into the shifted biome) on screen canvases of their own.
namespace Duskreach::Engine {
class World;
}
namespace Duskreach::Dungeon {
class TowerArchitect;
}

namespace Duskreach::UI {

class RewardSelectionDisplay;
class RetracedRewardsDisplay;

RewardSelectionDisplay& BuildRewardSelectionWindow(Engine::World& world);
// Fills the architect's panel handles.
void BuildArchitectPanel(Engine::World& world, Dungeon::TowerArchitect& architect);
// The retrace window of a run that starts on a later floor, hidden until shown.
RetracedRewardsDisplay& BuildRetraceWindow(Engine::World& world);

}  // namespace Duskreach::UI
