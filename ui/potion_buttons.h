#pragma once
// The run HUD's two potion buttons (health, then mana), each showing its store's count, the
// cooldown's seconds and a shade that drains while it runs. A press, a tap or the potion key
// (the gamepad's west and north buttons, labelled X and Y) drinks one.
namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Items {
class PotionStore;
}

namespace Duskreach::UI {

// Under the HUD canvas root; the stores get their widgets and their potion definitions.
void BuildPotionButtons(Engine::Object& hudRoot, Items::PotionStore& health, Items::PotionStore& mana);

}  // namespace Duskreach::UI
