/*
 * Evaluates a curve of timed keys and loads one from JSON, sorting the keys by time because the
 * end checks and the binary search in Evaluate rely on that order.
 */
#include "combat/animation_curve.h"

#include <algorithm>

namespace Duskreach::Combat {

float AnimationCurve::Evaluate(float t) const {
    // Without keys the curve is an arch: 0 at the ends, 1 at t = 0.5.
    if (keys.empty()) {
        const float u = std::clamp(t, 0.f, 1.f);
        return 4.f * u * (1.f - u);
    }
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The end checks leave t strictly between the outer keys, so `next` has a key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    const float s = (t - a.time) / span;
    // Smoothstep easing: s = 0.25 covers 0.15625 of the rise.
    return a.value + (b.value - a.value) * s * s * (3.f - 2.f * s);
}

void from_json(const Engine::Json& json, AnimationCurve& curve) {
    if (!json.is_array()) throw Engine::JsonError("ballisticAnimCurve", "a curve is an array of [time, value] pairs");
    curve.keys.clear();
    for (const auto& key : json) {
        if (!key.is_array() || key.size() < 2)
            throw Engine::JsonError("ballisticAnimCurve", "a curve key is a [time, value] pair");
        curve.keys.push_back({key[0].get<float>(), key[1].get<float>()});
    }
    std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

}  // namespace Duskreach::Combat
