#pragma once
// An area that pulls enemies toward its centre in ticks for a while; farther enemies are
// pulled harder.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/flow/routine.h"

#include <array>

namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Combat {

class FocalPointAttractor : public Engine::Component {
public:
    static constexpr int kPullBuffer = 16;

    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    bool modifyScale = false;

    void InitializeAttractionForce(float attractionForce, float attractionRadius, float attractionDuration, float tickInterval);

private:
    static Engine::Routine Pull(Engine::Handle<FocalPointAttractor> self, float force, float radius, float duration,
                                float tickInterval);

    std::array<Engine::Collider*, kPullBuffer> colliders_{};
};

}  // namespace Duskreach::Combat
