#pragma once
// The named materials of the aim indicators (data/player/aim_indicators.json): a strategy's
// indicatorMaterial picks one, and each aim kind has one under its own name.
#include "engine/core/math.h"

#include <memory>
#include <string_view>

namespace Duskreach::Engine {
class Material;
}

namespace Duskreach::Player {

class IndicatorMaterials {
public:
    // None for an empty or unknown name.
    static std::shared_ptr<Engine::Material> Find(std::string_view name);
    static Engine::Color CancelColor();
};

}  // namespace Duskreach::Player
