#pragma once
// How a node spins: by angle degrees about the chosen axes over duration seconds, numberOfLoops
// times (-1 for ever), each loop from startRotation again. A clockwise spin goes by +angle.
#include "engine/flow/ease.h"
#include "engine/core/math.h"

namespace Duskreach::Foundation {

struct SpinSettings {
    float duration = 1.f;
    float angle = 360.f;
    bool rotateAlongX = false;
    bool rotateAlongY = false;
    bool rotateAlongZ = true;
    bool clockwise = true;
    int numberOfLoops = -1;
    Engine::Ease easeMode = Engine::Ease::Linear;
    Engine::Vec3 startRotation{};
};

}  // namespace Duskreach::Foundation
