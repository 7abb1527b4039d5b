#pragma once
// What a person at the screen sees of the interface, and the clicks they make on it: the
// buttons that are drawn, interactable and not covered by another element, found by the text
// they show, and a mouse click at their centre through the event system.
#include "engine/canvas/shown_buttons.h"
#include "engine/core/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class Button;
class World;
}  // namespace Duskreach::Engine

namespace Duskreach::Testing {

using SeenButton = Engine::ShownButton;

// Every button a click would reach now: active, interactable, and top-most at its centre.
std::vector<SeenButton> VisibleButtons(Engine::World& world);
// The visible button whose label reads `label` (case and surrounding spaces ignored).
std::optional<SeenButton> FindVisibleButton(Engine::World& world, std::string_view label);
// Clicks the visible button with that label at its centre; false when none is shown.
bool ClickButton(Engine::World& world, std::string_view label);
// Every text drawn on an active canvas, in hierarchy order, joined by newlines.
std::string ScreenText(Engine::World& world);

}  // namespace Duskreach::Testing
