#pragma once
// The account's Rozuvov balance. Earnings arrive as OnRozuvovGained, most payments as
// OnRozuvovSpent after a CanAfford check; crafting and the wheel call RemoveRozuvov and act on
// its answer. Every change announces the new balance. The record is the bare JSON integer.
#include "engine/core/connection.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_participant.h"

#include <functional>
#include <string>
#include <string_view>

namespace Duskreach::Economy {

class RozuvovCurrency : public Engine::PersistentSingleton<RozuvovCurrency>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "RozuvovCurrency";
    // The account's player id, which keys the record; set by the account.
    static inline std::function<std::string()> accountPlayerId;

    int Rozuvov = 0;

    // A gain past the largest balance stops there.
    void AddRozuvov(int amount);
    bool RemoveRozuvov(int amount);
    bool CanAfford(int amount) const { return Rozuvov >= amount; }

    std::string GetGuid() const override;
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

protected:
    void OnInstanceCreate() override;

private:
    void HandleGameEvent(std::string_view name);
    Engine::Connections listening_;
    Engine::RoutineHandle reset_;
};

}  // namespace Duskreach::Economy
