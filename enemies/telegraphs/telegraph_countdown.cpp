/*
 * Runs one telegraph's countdown as a routine, which also ends when the telegraph object is gone.
 */
#include "enemies/telegraphs/telegraph_countdown.h"

#include "engine/core/time.h"

namespace Duskreach::Enemies::Telegraphs {

Engine::Routine TelegraphCountdown(Engine::ObjectHandle telegraph, std::shared_ptr<Engine::Material> material, float timer) {
    float elapsed = 0.f;
    if (material) material->SetFloat(kDurationProperty, 0.f);
    while (true) {
        if (!telegraph) co_return;
        // Tested before the division below, so a timer of 0 ends at once instead of dividing by
        // zero.
        if (elapsed >= timer) {
            telegraph->SetActive(false);
            co_return;
        }
        elapsed += Engine::Time::deltaTime();
        if (material) material->SetFloat(kDurationProperty, elapsed / timer);
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Enemies::Telegraphs
