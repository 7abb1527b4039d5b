#pragma once
// The gear rows of the end-of-run results: one row per equipped slot, in two columns, with
// the points still to drain above them.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Gear {

class GearResultsUI;
class GearTooltip;

// The gear detail panel (380 x 800) centred at `at` inside parent.
GearTooltip& BuildGearTooltip(Engine::Object& parent, Engine::Vec2 at);

// Inside the results panel, the block's top centre at `top`; the gear tooltip stands at
// `tooltipAt` (its centre), showing the first equipped piece as the drain runs.
GearResultsUI& BuildGearResults(Engine::Object& panel, Engine::Vec2 top, Engine::Vec2 tooltipAt);

}  // namespace Duskreach::Gear
