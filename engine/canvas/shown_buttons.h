#pragma once
// The buttons a person could click now: active, interactable, and top-most at their centre, so
// that a click there reaches them. Each with the texts it shows, joined by spaces.
#include "engine/core/math.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {

class Button;
class World;

struct ShownButton {
    Button* button = nullptr;
    std::string label;
    // Screen point at its centre (pixels from the bottom left).
    Vec2 centre;
};

// Lays out each button's canvas first, so the places are where the next drawing puts them.
std::vector<ShownButton> ShownButtons(World& world);

}  // namespace Duskreach::Engine
