#include "meta/rozuvov_ui.h"

#include "engine/canvas/text.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/game_static_events.h"
#include "foundation/utils.h"
#include "meta/rozuvov_currency.h"
#include "meta/statistics_manager.h"

namespace Duskreach::Economy {

using Foundation::GameStaticEvents;

std::string RozuvovUI::FormatBalance(int balance) { return Foundation::Utils::FormatNumber100k(balance, 2); }

void RozuvovUI::OnEnable() {
    Keep(GameStaticEvents::OnRozuvovBalanceChanged.Subscribe(this, &RozuvovUI::UpdateBalance));
    Keep(GameStaticEvents::OnRozuvovPicked.Subscribe(this, &RozuvovUI::UpdateBalance));
    if (dropped && Meta::StatisticsManager::Instance()) Write(0);
}

void RozuvovUI::OnStart() {
    const RozuvovCurrency* currency = RozuvovCurrency::TryInstance();
    UpdateBalance(currency ? currency->Rozuvov : 0);
}

void RozuvovUI::UpdateBalance(int rozuvov) {
    // Only the latest amount matters; the routine dies with the counter.
    update_.Kill();
    update_ = Engine::Routines::Start(*this, WriteNextFrame(this, rozuvov));
}

Engine::Routine RozuvovUI::WriteNextFrame(RozuvovUI* counter, int rozuvov) {
    co_await Engine::WaitFrames(1);
    counter->Write(rozuvov);
}

void RozuvovUI::Write(int rozuvov) {
    Engine::Text* text = balanceText.get();
    if (!text) return;
    if (dropped) {
        const Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
        rozuvov = statistics ? statistics->runRozuvovGained : 0;
    }
    text->SetText(FormatBalance(rozuvov));
}

}  // namespace Duskreach::Economy
