#pragma once
// A HUD row of passive icons: the blessings of the run (isPassiveAbility) or the class passive,
// stat boosts and set effects. Passives announce themselves and the row gives each the first
// free slot, or refreshes the slot it has; held slots show the row's tooltip.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/button_states.h"
#include "foundation/shared/settings_type.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
class Object;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Passives {
class IPassiveDisplayable;
class PassiveAbility;
}  // namespace Duskreach::Passives

namespace Duskreach::UI {

class PassiveSlot;

class PassiveDisplay : public Engine::Component {
public:
    static constexpr float kTooltipFade = 0.2f;

    bool isPassiveAbility = false;
    std::vector<Engine::Handle<PassiveSlot>> passiveSlots;
    Engine::Handle<Engine::CanvasGroup> tooltip;
    Engine::Handle<Engine::Text> tooltipName;
    Engine::Handle<Engine::Text> tooltipDescription;

    void StaticEvents_OnPassiveDisplay(Passives::IPassiveDisplayable* component, const Passives::PassiveAbility* passive);
    void StaticEvents_OnPassiveSlotRemoveEvent(const std::string& passiveName);
    void OnShowPassiveTooltipHandler(const std::string& name, const std::string& id, Passives::IPassiveDisplayable* component,
                                     ButtonStates state, Engine::Object* anchor);
    // The slot showing the passive of that name, none when it has none.
    PassiveSlot* SlotOf(const std::string& passiveName) const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OnSettingsToggledHandler(Foundation::SettingsType type, bool on);
    static Engine::Routine HideTooltip(Engine::Handle<PassiveDisplay> self);

    Engine::RoutineHandle tooltipCoroutine_;
};

}  // namespace Duskreach::UI
