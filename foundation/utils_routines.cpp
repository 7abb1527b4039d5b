// The routines of Utils.
#include "foundation/utils.h"

namespace Duskreach::Foundation {

// Moves z by 0.001 up and down on alternate frames, so the node changes steadily without drifting,
// until it is gone.
Engine::Routine Utils::PreventSleepMode(Engine::ObjectHandle node) {
    float step = 0.001f;
    while (node) {
        Engine::Vec3 p = node->position();
        p.z += step;
        node->SetPosition(p);
        step = -step;
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Foundation
