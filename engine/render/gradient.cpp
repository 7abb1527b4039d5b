/*
 * Keys are sorted when set, so Evaluate can blend from the key before the first one at or past t;
 * outside the keys the end colours hold.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace Duskreach::Engine {

Gradient::Gradient(std::vector<Key> keys) { SetKeys(std::move(keys)); }

void Gradient::SetKeys(std::vector<Key> keys) {
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].time) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 blend by 0.25.
            return Color::Lerp(a.color, b.color, span > 0.f ? (t - a.time) / span : 1.f);
        }
    }
    return keys_.back().color;
}

}  // namespace Duskreach::Engine
