#pragma once
// A colour gradient: keys at times in [0, 1], evaluated with linear blending between them.
#include "engine/core/math.h"

#include <vector>

namespace Duskreach::Engine {

class Gradient {
public:
    struct Key {
        float time = 0.f;
        Color color;
    };

    Gradient() = default;
    static Gradient Constant(Color c) { return Gradient({{0.f, c}}); }
    static Gradient Between(Color from, Color to) { return Gradient({{0.f, from}, {1.f, to}}); }
    explicit Gradient(std::vector<Key> keys);

    // White when there are no keys.
    Color Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }
    void SetKeys(std::vector<Key> keys);

private:
    std::vector<Key> keys_;
};

}  // namespace Duskreach::Engine
