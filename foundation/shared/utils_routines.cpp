// The routines of Utils.
#include "foundation/shared/utils.h"

#include "engine/canvas/canvas.h"
#include "engine/core/time.h"

#include <algorithm>

namespace Duskreach::Foundation {

// The sign of step flips each frame, so z moves up by 0.001 and then back down by 0.001 instead of
// drifting away. The routine ends by itself once the node's handle is empty.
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

Engine::Routine Utils::FadeCanvasGroup(Engine::Handle<Engine::CanvasGroup> group, float duration, float targetAlpha,
                                       float startAlpha, bool unscaled) {
    if (!group) co_return;
    // A negative startAlpha means to start from whatever alpha the group has now.
    const float current = startAlpha >= 0.f ? startAlpha : group->alpha;
    float t = 0.f;
    while (t < 1.f) {
        if (!group) co_return;
        float s = std::clamp(t, 0.f, 1.f);
        // Eases in and out: t = 0.25 gives 0.1875 - 0.03125 = 0.156, t = 0.5 gives 0.5.
        s = 3.f * s * s - 2.f * s * s * s;
        group->alpha = s * targetAlpha + (1.f - s) * current;
        co_await Engine::NextFrame();
        const float dt = unscaled ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
        // A duration of zero or less finishes after a single frame instead of dividing by zero.
        t += duration > 0.f ? dt / duration : 1.f;
    }
    // The loop ends before drawing t = 1, so the exact target is set here.
    if (group) group->alpha = targetAlpha;
}

}  // namespace Duskreach::Foundation
