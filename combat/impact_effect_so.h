#pragma once
// A designer impact effect: the pooled visual and the sound of a hit.
#include "engine/core/math.h"

#include <string>

namespace Duskreach::Abilities {

class ImpactEffectSO {
public:
    // Pool key of its visual.
    std::string impactVfxPoolKey;

    // Shows the pooled visual at the position; nothing when the scene has no such pool.
    void PlayImpactVfx(Engine::Vec3 position) const;
};

}  // namespace Duskreach::Abilities
