#pragma once
// The refiner window built in code: the bag's gear down the left, the refining panel (level,
// experience bar, staged values, the chosen catalyst with its count buttons, cost and the
// refine/skip button), the catalyst picker and the breakthrough window on the right. Keyboard
// and gamepad move between the buttons; Escape closes.
#include <functional>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Items {

class GearRefinerUI;

// The window under parent, inactive; close runs on its close button and on Escape.
GearRefinerUI& BuildGearRefiner(Engine::Object& parent, std::function<void()> close);

// A gear slot button under parent, for the refiner's and the binder's lists.
class GearSlotUI;
GearSlotUI& BuildGearSlot(Engine::Object& parent, int index, float x, float top);

}  // namespace Duskreach::Items
