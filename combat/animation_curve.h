#pragma once
// A designer curve over normalised time: keys of (time, value) joined smoothly, each key flat,
// so the curve never overshoots its keys. Before the first key it holds the first value, after
// the last the last value. A curve without keys is the plain arc 4t(1 - t), 0 at both ends and
// 1 halfway, so that a lobbed kind without a drawn curve still arcs.
#include "engine/save/json.h"

#include <vector>

namespace Duskreach::Combat {

class AnimationCurve {
public:
    struct Key {
        float time = 0.f;
        float value = 0.f;
    };
    std::vector<Key> keys;

    float Evaluate(float t) const;
};

// An array of [time, value] pairs, in rising time.
void from_json(const Engine::Json& json, AnimationCurve& curve);

}  // namespace Duskreach::Combat
