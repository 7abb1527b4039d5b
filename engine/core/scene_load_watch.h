#pragma once
// Tells whether a scene has been loaded since it last looked: what keeps run-time copies of
// shared designer data starts them over on the first use in a new scene.
#include "engine/core/scenes.h"

namespace Duskreach::Engine {

class SceneLoadWatch {
public:
    // True on the first call, then whenever a scene has loaded since the call before.
    bool Changed() {
        const unsigned long generation = Scenes::loadGeneration();
        const bool changed = !looked_ || generation != seen_;
        looked_ = true;
        seen_ = generation;
        return changed;
    }

private:
    unsigned long seen_ = 0;
    bool looked_ = false;
};

}  // namespace Duskreach::Engine
