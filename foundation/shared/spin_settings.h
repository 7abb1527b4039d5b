#pragma once
// How a node spins: by angle degrees about the chosen axes over duration seconds, numberOfLoops
// times (-1 for ever), each loop from startRotation again. A clockwise spin goes by +angle.
// Everything is zero or off until the designer data says otherwise.
#include "engine/flow/ease.h"
#include "engine/core/math.h"

namespace Duskreach::Foundation {

struct SpinSettings {
    float duration = 0.f;
    float angle = 0.f;
    bool rotateAlongX = false;
    bool rotateAlongY = false;
    bool rotateAlongZ = false;
    bool clockwise = false;
    int numberOfLoops = 0;
    Engine::Ease easeMode = Engine::Ease::Linear;
    Engine::Vec3 startRotation{};
};

}  // namespace Duskreach::Foundation
