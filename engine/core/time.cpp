/*
 * Reads the clock of the current World, which must exist, and narrows its double totals to float
 * only on return.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace Duskreach::Engine {

float Time::deltaTime() {
    const Clock& c = World::Current().clock();
    return c.inFixedStep ? Clock::kFixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current().clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(World::Current().clock().time); }
float Time::unscaledTime() { return static_cast<float>(World::Current().clock().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(World::Current().clock().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().clock().realtime); }
float Time::timeScale() { return World::Current().clock().timeScale; }
// A negative scale becomes 0, so game time can stop but not run backwards. The current frame's
// deltaTime stays as it is until the next World::Step.
void Time::SetTimeScale(float scale) { World::Current().clock().timeScale = scale < 0.f ? 0.f : scale; }
std::int64_t Time::frameCount() { return World::Current().clock().frameCount; }

}  // namespace Duskreach::Engine
