/*
 * Builds a counter from a coin and a label and keeps its number up to date from the balance and
 * pickup events. Each event restarts a routine that waits one frame and then calls Write, where
 * the number is settled: the amount passed in, or the run's total when dropped is set. OnStart
 * queues the first value, so the counter does not have to wait for an event.
 */
#include "meta/rozuvov_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "meta/rozuvov_currency.h"
#include "meta/statistics_manager.h"

namespace Duskreach::Economy {

using Foundation::GameStaticEvents;

std::string RozuvovUI::FormatBalance(int balance) { return Foundation::Utils::FormatNumber100k(balance, 2); }

RozuvovUI& RozuvovUI::Build(Engine::Object& parent, const Engine::RectTransformDef& rect, bool dropped) {
    Engine::Object& holder = parent.world().CreateObject("RozuvovCounter", &parent);
    holder.AddComponent<Engine::RectTransform>(rect);
    Engine::Object& coin = parent.world().CreateObject("Coin", &holder);
    coin.AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.anchorMin = {0.f, 0.5f}, .anchorMax = {0.f, 0.5f},
                                                                      .pivot = {0.f, 0.5f}, .sizeDelta = {34.f, 34.f}});
    coin.AddComponent<Engine::Image>(Engine::ImageDef{.sprite = Engine::Sprite{.name = "Coin", .shape = Engine::Shape::Circle}, .color = {1.f, 0.84f, 0.1f, 1.f}, .raycastTarget = false});
    // The label starts 44 from the left, past the 34 wide coin and a gap of 10, and the -44 in
    // sizeDelta takes the same off its width. In a holder 200 wide it spans 44 to 200.
    Engine::Text& text = Engine::CreateLabel(
        holder, "Balance",
        Engine::RectTransformDef{.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 1.f}, .pivot = {0.f, 0.5f}, .anchoredPosition = {44.f, 0.f}, .sizeDelta = {-44.f, 0.f}},
        Engine::TextDef{.text = "0", .fontSize = 30.f, .color = {1.f, 0.92f, 0.3f, 1.f},
                        .alignment = Engine::TextAnchor::MiddleLeft, .wrap = false});
    auto& counter = holder.AddComponent<RozuvovUI>();
    counter.balanceText = &text;
    counter.dropped = dropped;
    return counter;
}

void RozuvovUI::OnEnable() {
    Keep(GameStaticEvents::OnRozuvovBalanceChanged.Subscribe(this, &RozuvovUI::UpdateBalance));
    Keep(GameStaticEvents::OnRozuvovPicked.Subscribe(this, &RozuvovUI::UpdateBalance));
    // Brings a dropped counter up to date at once when it is enabled. The 0 is not what gets
    // shown, since Write takes the number from the statistics.
    if (dropped && Meta::StatisticsManager::Instance()) Write(0);
}

void RozuvovUI::OnStart() {
    // Without a currency instance the counter starts from 0.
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
    // For a dropped counter the event's amount is only a trigger and is replaced here; without
    // statistics it shows 0.
    if (dropped) {
        const Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
        rozuvov = statistics ? statistics->runRozuvovGained : 0;
    }
    text->SetText(FormatBalance(rozuvov));
}

}  // namespace Duskreach::Economy
