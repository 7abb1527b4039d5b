#pragma once
// Where an enemy strike will land, shown on the ground before it does. The strike effects ask
// for a circle telegraph here; the ground-telegraph rig installs its pooled telegraphs as the
// shower. Until one is installed a plain generated circle is drawn, filling over the charge time
// and removed when it ends. A telegraph with a charge time of 0 stays until it is hidden.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <functional>
#include <string>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Enemies::Effects {

struct TelegraphRequest {
    std::string poolKey;
    std::string material;
    Engine::Vec3 position{};
    float radius = 1.f;
    float chargeTime = 0.f;
    // Laid flat on the tilted ground (the vertical half-axis shortened).
    bool tilted = true;
};

class StrikeTelegraphs {
public:
    using Shower = std::function<Engine::ObjectHandle(Engine::World&, const TelegraphRequest&)>;
    // Replaces the shower; an empty one brings back the generated circle.
    static void SetShower(Shower shower);
    static Engine::ObjectHandle Show(Engine::World& world, const TelegraphRequest& request);
    // Takes a telegraph off the ground now (nothing for one already gone).
    static void Hide(const Engine::ObjectHandle& telegraph);
    // The generated circle.
    static Engine::ObjectHandle ShowGenerated(Engine::World& world, const TelegraphRequest& request);
};

}  // namespace Duskreach::Enemies::Effects
