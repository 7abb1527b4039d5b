#pragma once
// The gear rows of the end-of-run results: one row per equipped slot, in two columns, with
// the points still to drain above them.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Gear {

class GearResultsUI;

// Inside the results panel, the block's top centre at `top`.
GearResultsUI& BuildGearResults(Engine::Object& panel, Engine::Vec2 top);

}  // namespace Duskreach::Gear
