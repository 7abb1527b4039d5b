#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0 and 1 at 1).
#include <cstdint>

#include "engine/core/enum_names.h"
#include "engine/core/enum_reader.h"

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

template <>
struct EnumNames<Ease> {
    static constexpr std::string_view names[] = {"Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutQuart"};
};
// Designer data names eases; the reader, which keeps the ease on a name it does not know, is in
// combat/reaction_effect_data.h.
template <>
inline constexpr bool kEnumHasOwnReader<Ease> = true;

inline bool IsKnownEase(Ease ease) { return static_cast<std::uint8_t>(ease) <= static_cast<std::uint8_t>(Ease::OutQuart); }

// For t already within [0, 1], as a running tween's progress is, and an ease that is one of the
// curves above (IsKnownEase). Every curve gives exactly 0 at 0 and 1 at 1, so this agrees with
// Evaluate there without its clamps.
inline float EvaluateKnown(Ease ease, float t) {
    float u = 1.f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutQuart: return 1.f - u * u * u * u;
    }
    __builtin_unreachable();
}

// Inline: the tween update calls it for every tween every frame.
inline float Evaluate(Ease ease, float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return IsKnownEase(ease) ? EvaluateKnown(ease, t) : t;
}

}  // namespace Duskreach::Engine
