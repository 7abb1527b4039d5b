#pragma once
// A designer impact effect: the pooled visual and the sound of a hit.
#include <string>

namespace Duskreach::Abilities {

class ImpactEffectSO {
public:
    // Pool key of its visual.
    std::string impactVfxPoolKey;
};

}  // namespace Duskreach::Abilities
