/*
 * Changes the balance on gain and spend events or direct calls and announces each new value. Both
 * ways in run through AddRozuvov and RemoveRozuvov, whose checks, with the range check in OnLoad,
 * hold the balance between 0 and the largest int. A refused change leaves the balance alone and
 * announces nothing.
 */
#include "meta/rozuvov_currency.h"

#include "engine/core/log.h"
#include "engine/save/json.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"

#include <limits>

namespace Duskreach::Economy {

using Foundation::GameStaticEvents;

namespace {
// The balance stays readable until the next frame; anything gained in between is wiped as well.
Engine::Routine ResetNextFrame(RozuvovCurrency* currency) {
    co_await Engine::WaitFrames(1);
    currency->Rozuvov = 0;
    GameStaticEvents::InvokeRozuvovBalanceChangedEvent(0);
}
}  // namespace

void RozuvovCurrency::OnInstanceCreate() {
    listening_ += GameStaticEvents::OnRozuvovGained.Subscribe(this, &RozuvovCurrency::AddRozuvov);
    // An event cannot carry an answer back, so the result is dropped and a refused payment shows
    // only in the log.
    listening_ += GameStaticEvents::OnRozuvovSpent.Subscribe([this](int amount) { (void)RemoveRozuvov(amount); });
    listening_ += GameStaticEvents::OnGameEvent.Subscribe(this, &RozuvovCurrency::HandleGameEvent);
}

void RozuvovCurrency::AddRozuvov(int amount) {
    if (amount < 0) {
        Engine::Log::Info("Cannot add negative Rozuvov amount.");
        return;
    }
    // Added in 64 bits because the int sum could overflow: 2147483000 plus 1000 gives 2147484000,
    // which is cut to 2147483647.
    const long long sum = static_cast<long long>(Rozuvov) + amount;
    Rozuvov = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    GameStaticEvents::InvokeRozuvovBalanceChangedEvent(Rozuvov);
}

bool RozuvovCurrency::RemoveRozuvov(int amount) {
    if (amount < 0) {
        Engine::Log::Info("Cannot remove negative Rozuvov amount.");
        return false;
    }
    if (amount > Rozuvov) {
        Engine::Log::Info("Not enough Rozuvov.");
        return false;
    }
    Rozuvov -= amount;
    GameStaticEvents::InvokeRozuvovBalanceChangedEvent(Rozuvov);
    return true;
}

std::string RozuvovCurrency::GetGuid() const {
    return (accountPlayerId ? accountPlayerId() : std::string("TestPlayerID")) + "_Rozuvov";
}

std::string RozuvovCurrency::OnSave() { return Engine::Json(Rozuvov).dump(); }

void RozuvovCurrency::OnLoad(const std::string& text) {
    try {
        const Engine::Json json = Engine::Json::parse(text);
        // A fraction such as 12.5 is refused, not rounded. Both checks throw before Rozuvov is
        // assigned, so a bad record leaves the old balance.
        if (!json.is_number_integer()) throw std::runtime_error("the record is not a whole number: " + text);
        const long long value = json.get<long long>();
        if (value < 0 || value > std::numeric_limits<int>::max())
            throw std::runtime_error("the balance is out of range: " + text);
        Rozuvov = static_cast<int>(value);
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize Rozuvov currency: {}", e.what());
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
        return;
    }
    GameStaticEvents::InvokeRozuvovBalanceChangedEvent(Rozuvov);
}

void RozuvovCurrency::HandleGameEvent(std::string_view name) {
    if (name != "RenewTesterAccount") return;
    // A repeated event restarts the wait, so one reset runs.
    reset_.Kill();
    reset_ = Engine::Routines::Start(*this, ResetNextFrame(this));
}

}  // namespace Duskreach::Economy
