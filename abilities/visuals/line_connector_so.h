#pragma once
// The designer description of one kind of connecting line (lightning chains, zaps, beams).
#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/save/json.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {
class Material;
}
namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Abilities::Visuals {

struct LineConnectorSO {
    std::shared_ptr<Engine::Material> lineMaterial;
    float lineWidth = 0.f;
    bool modifyLineColor = false;
    Engine::Gradient lineColorGradient = Engine::Gradient::Constant(Engine::Color::White());
    bool instantConnection = false;
    float connectionSpeed = 0.f;  // units per second
    float lineGrowthTime = 0.f;   // seconds; half of it delays an instant line's reports
    float lineLifeTime = 0.f;
    float lineShrinkTime = 0.f;
    bool shrinkWidth = false;
    bool shrinkAlpha = false;
    bool useConnectionVfx = false;
    std::shared_ptr<const ImpactEffectSO> connectionVfx;
};

// Missing members keep their defaults; "lineColors" is a pair of colours, "connectionVfx" an
// impact description. A wrong type throws.
void from_json(const Engine::Json& json, LineConnectorSO& line);

}  // namespace Duskreach::Abilities::Visuals
