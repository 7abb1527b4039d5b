#pragma once
// One icon of a HUD passive row: the passive's look and grade, and for stacking, aura and timer
// passives a live value polled from its component every 0.08 s. Held, it asks for the tooltip.
#include "engine/canvas/pointer_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/button_states.h"
#include "passives/passive_type.h"

#include <string>

namespace Duskreach::Engine {
class Image;
class Text;
class Object;
}  // namespace Duskreach::Engine
namespace Duskreach::Passives {
class IPassiveDisplayable;
class PassiveAbility;
}  // namespace Duskreach::Passives

namespace Duskreach::UI {

class PassiveSlot : public Engine::Component, public Engine::PointerHandler {
public:
    static constexpr float kPollInterval = 0.08f;

    Engine::Handle<Engine::Image> passiveIcon;
    Engine::Handle<Engine::Image> filledOverlay;
    Engine::Handle<Engine::Image> inactiveOverlay;
    Engine::Handle<Engine::Text> passiveGrade;
    Engine::Handle<Engine::Text> stacksText;
    Engine::Handle<Engine::Text> timerText;
    Engine::Handle<Engine::Object> tooltipTr;
    float tooltipTriggerTime = 0.35f;

    void SetPassiveSlot(const Passives::PassiveAbility& passive, Passives::IPassiveDisplayable* component);
    void UpdatePassiveSlot(const Passives::PassiveAbility& passive);
    const std::string& passiveId() const { return passiveId_; }
    const std::string& passiveName() const { return passiveName_; }
    // None once the component is gone.
    Passives::IPassiveDisplayable* passiveComponent() const;
    Passives::PassiveType passiveType() const { return passiveType_; }
    // One poll, as the routine runs it.
    void DisplayPassive();

    // The press input: press, every frame while held, release.
    void ButtonDown();
    void ShowTooltip(float deltaTime);
    void ButtonUp();

    unsigned pointerEvents() const override { return Engine::kPointerDown | Engine::kPointerUp | Engine::kPointerExit; }
    void OnPointerDown(Engine::PointerEventData&) override { ButtonDown(); }
    void OnPointerUp(Engine::PointerEventData&) override { ButtonUp(); }
    void OnPointerExit(Engine::PointerEventData&) override {
        if (held_) ButtonUp();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    void DisplayStackingPassive();
    void DisplayTimerPassive();
    void WriteFill(float fraction);
    static Engine::Routine UpdateCoroutine(Engine::Handle<PassiveSlot> self);

    std::string passiveId_;
    std::string passiveName_;
    // The component may go before its slot: it is read only while its life says so.
    Passives::IPassiveDisplayable* passiveComponent_ = nullptr;
    Engine::Handle<Engine::Component> componentLife_;
    Passives::PassiveType passiveType_ = Passives::PassiveType::Constant;
    int previousValue_ = -1;
    float pressTimer_ = 0.f;
    UI::ButtonStates buttonState_ = UI::ButtonStates::Up;
    bool held_ = false;
    Engine::RoutineHandle updateCoroutine_;
};

// The display name of a passive: its name key in the blessing or class tables, else its name.
std::string LocalizedPassiveName(const Passives::PassiveAbility& passive);

}  // namespace Duskreach::UI
