#pragma once
// The gear refiner's catalyst slot on screen.
#include "engine/core/component.h"

namespace Duskreach::Items {

class RefinerSlotUI : public Engine::Component {};

}  // namespace Duskreach::Items
