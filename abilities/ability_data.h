#pragma once
// The context of one ability activation.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Abilities {

struct AbilityData {
    Engine::Object* user = nullptr;  // the acting entity
    Engine::Vec3 targetPoint{};      // the aimed world point
};

}  // namespace Duskreach::Abilities
