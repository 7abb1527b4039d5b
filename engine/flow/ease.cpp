/*
 * Maps progress to eased progress, clamping first so that both ends come out exact.
 */
#include "engine/flow/ease.h"

namespace Duskreach::Engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float u = 1.f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutQuart: return 1.f - u * u * u * u;
    }
    // Only a value outside the enum gets here, and it eases linearly.
    return t;
}

}  // namespace Duskreach::Engine
