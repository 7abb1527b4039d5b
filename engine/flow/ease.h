#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0 and 1 at 1).
#include <cstdint>

namespace Duskreach::Engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutQuart,
    Default = OutQuad,
};

float Evaluate(Ease ease, float t);

}  // namespace Duskreach::Engine
