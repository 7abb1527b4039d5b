/*
 * Counts the run's two totals up from zero. OnEnable copies them from the statistics, shows zero
 * and starts the routine, which hands Show a growing share by which both numbers are scaled. The
 * skip event stops the routine and shows the full share.
 */
#include "meta/run_results_screen.h"

#include "engine/canvas/text.h"
#include "engine/text/format.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "meta/statistics_manager.h"

#include <algorithm>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

void RunResultsScreen::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &RunResultsScreen::HandleGameEvent));
    const StatisticsManager* statistics = StatisticsManager::Instance();
    experience_ = statistics ? statistics->enemyPoints : 0;
    rozuvov_ = statistics ? statistics->runRozuvovGained : 0;
    Show(0.f);
    counting_.Kill();
    counting_ = Engine::Routines::Start(*this, CountUp());
}

// Real time: the results may come up while the clock is stopped.
Engine::Routine RunResultsScreen::CountUp() {
    // With a countSeconds of 0 the loop is skipped and the last Show writes the totals at once.
    float elapsed = 0.f;
    while (elapsed < countSeconds) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::unscaledDeltaTime();
        Show(countSeconds > 0.f ? elapsed / countSeconds : 1.f);
    }
    Show(1.f);
}

void RunResultsScreen::Show(float share) {
    // The last frame usually overshoots: 1.6 of 1.5 seconds gives about 1.07, which is cut to 1.
    // At 0.5 a total of 300 shows as 150.
    shown_ = std::clamp(share, 0.f, 1.f);
    auto part = [this](int total) { return Engine::RoundToInt(static_cast<float>(total) * shown_); };
    if (Engine::Text* t = experienceText.get()) t->SetText(Foundation::Utils::FormatExtendedNumber(part(experience_)));
    if (Engine::Text* t = rozuvovText.get()) t->SetText(Foundation::Utils::FormatExtendedNumber(part(rozuvov_)));
}

void RunResultsScreen::HandleGameEvent(std::string_view name) {
    if (name != Foundation::Settings::endExpProcess) return;
    // Stopped first, or the next frame would pull the numbers back.
    counting_.Kill();
    Show(1.f);
}

}  // namespace Duskreach::Meta
