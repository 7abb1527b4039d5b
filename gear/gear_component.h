#pragma once
// The character's gear: the stat modifiers of the equipped pieces, the anchor under which set
// effects live, the registry of installed set effects and the counters they keep across gear
// changes (the scene record "GearingComponent"). At every gear change every effect is removed
// and the active tiers are executed afresh; a frame later the character hub hears
// OnGearChanged and the character takes its new stats.
#include "combat/modifier_provider.h"
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/save/save_participant.h"
#include "foundation/shared/stats.h"
#include "gear/i_gear_set_removable.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Player {
class CharacterEvents;
}
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Gear {

class GearComponent : public Engine::Component, public Combat::IModifierProvider, public Engine::SaveParticipant {
public:
    static constexpr const char* kRecordName = "GearingComponent";

    Engine::Handle<Player::CharacterEvents> characterEvents;
    // Item class to the equipped piece's instance id.
    std::map<int, std::string> equippedGears;
    std::map<std::string, GearSetCounters> gearSetLoadables;

    Engine::Object* GearComponentsAnchor() const { return anchor_.get(); }
    // Installed effects by identifier.
    std::vector<std::string> ActiveGearSets() const;
    bool firstLoadHandled() const { return setActivated_; }

    std::span<const float> GetAdditiveModifiers(Combat::Stats stat) const override;
    std::span<const float> GetPercentageModifiers(Combat::Stats stat) const override;

    // On OnGearChanged: keep the counters, remove every effect, rebuild the equipped copy,
    // execute the active tiers, then announce on the character a frame later.
    void HandleGearChanged();
    void Register(IGearSetRemovable* removable);

    std::string GetGuid() const override { return kRecordName; }
    std::string OnSave() override;
    // The counters written straight from the table (saved at every floor's end).
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return false; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Installed {
        IGearSetRemovable* effect = nullptr;
        // Set when the effect is a component, so that one already gone is skipped.
        Engine::Handle<Engine::Component> owner;
        bool component = false;
        bool Alive() const;
    };

    static Engine::Routine AnnounceAfter(Engine::Handle<GearComponent> self, int frames, bool handleFirst);
    void RebuildModifiers();
    void HandleGearLoaded();

    Engine::Handle<Engine::Object> anchor_;
    std::map<std::string, Installed> activeGearSets_;
    std::array<std::vector<float>, Combat::kStatCount> additive_;
    std::array<std::vector<float>, Combat::kStatCount> percentage_;
    bool setActivated_ = false;
    Engine::RoutineHandle announcing_;
    Engine::Connections listening_;
};

}  // namespace Duskreach::Gear
