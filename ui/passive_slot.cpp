/*
 * Shows one passive: SetPassiveSlot stores its identity and picks the layers its type needs, then
 * a polling routine, run while the slot is enabled, reads the live value and fraction from the
 * passive's source. Separately, ButtonDown, Tick and ButtonUp time a hold and announce it through
 * a static event for whoever draws the tooltip. Access to the source goes through
 * passiveComponent(), which yields null once the source is gone, so polling leaves the display as
 * it is instead of reading a dead object.
 */
#include "ui/passive_slot.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/i_passive_displayable.h"
#include "passives/passive_ability.h"

#include <cmath>

namespace Duskreach::UI {

using Passives::PassiveType;

// The tables are tried in the listed order and the first that has the key wins; an empty or
// unknown key falls back to passiveName.
std::string LocalizedPassiveName(const Passives::PassiveAbility& passive) {
    for (std::string_view table : {"Table_Blessings", "Table_Characters", "Table_Stats"})
        if (!passive.passiveNameKey.empty() && Engine::Localization::HasString(table, passive.passiveNameKey))
            return Foundation::Utils::LocalizeString(passive.passiveNameKey, table);
    return passive.passiveName;
}

namespace {
void Show(const Engine::Handle<Engine::Text>& text, bool on) {
    if (Engine::Text* t = text.get()) t->object().SetActive(on);
}
void Show(const Engine::Handle<Engine::Image>& image, bool on) {
    if (Engine::Image* i = image.get()) i->object().SetActive(on);
}
}  // namespace

// The raw pointer cannot tell that its object was destroyed, so the handle taken from the same
// object vouches for it. A source that is no Engine::Component has no such handle and yields null
// here as well.
Passives::IPassiveDisplayable* PassiveSlot::passiveComponent() const {
    if (!passiveComponent_) return nullptr;
    return componentLife_ ? passiveComponent_ : nullptr;
}

void PassiveSlot::SetPassiveSlot(const Passives::PassiveAbility& passive, Passives::IPassiveDisplayable* component) {
    if (component) {
        passiveComponent_ = component;
        componentLife_ = dynamic_cast<Engine::Component*>(component);
    }
    passiveId_ = passive.passiveName;
    passiveName_ = LocalizedPassiveName(passive);
    passiveType_ = passive.passiveType;
    if (Engine::Image* icon = passiveIcon.get()) {
        // No art: a disc in a colour of the passive's own, its initial on top.
        const std::size_t hash = std::hash<std::string>{}(passive.passiveName);
        const float hue = static_cast<float>(hash % 360) / 360.f;
        // Three cosines a third of a turn apart keep the channels between 0.05 and 0.85. Hue 0
        // gives red 0.45 + 0.4 = 0.85, and green and blue 0.45 - 0.2 = 0.25.
        auto channel = [hue](float shift) { return 0.45f + 0.4f * std::cos(6.2831853f * (hue + shift)); };
        icon->SetColor({channel(0.f), channel(1.f / 3.f), channel(2.f / 3.f), 1.f});
    }
    if (Engine::Text* grade = passiveGrade.get()) grade->SetText(passive.passiveGrade > 0 ? std::to_string(passive.passiveGrade) : "");
    switch (passiveType_) {
        case PassiveType::Constant:
        case PassiveType::StatBoost:
            Show(filledOverlay, false);
            Show(inactiveOverlay, false);
            Show(stacksText, false);
            Show(timerText, false);
            break;
        case PassiveType::Stacking:
        case PassiveType::Aura:
            Show(filledOverlay, true);
            Show(inactiveOverlay, false);
            Show(stacksText, true);
            Show(timerText, false);
            break;
        case PassiveType::Timer:
            Show(filledOverlay, true);
            Show(inactiveOverlay, false);
            // timerText is left to DisplayTimerPassive, which shows it while seconds remain.
            Show(stacksText, false);
            break;
        case PassiveType::Restrained:
            break;
    }
}

void PassiveSlot::UpdatePassiveSlot(const Passives::PassiveAbility& passive) {
    if (passive.passiveGrade <= 0) return;
    if (Engine::Text* grade = passiveGrade.get()) grade->SetText(std::to_string(passive.passiveGrade));
}

void PassiveSlot::OnEnable() {
    updateCoroutine_.Kill();
    updateCoroutine_ = Engine::Routines::Start(*this, UpdateCoroutine(this), {.killOnDisable = true});
}

void PassiveSlot::OnDisable() {
    updateCoroutine_.Kill();
    // A slot removed during a hold must not carry the hold into its next passive.
    pressTimer_ = 0.f;
    held_ = false;
    buttonState_ = ButtonStates::Up;
}

Engine::Routine PassiveSlot::UpdateCoroutine(Engine::Handle<PassiveSlot> self) {
    while (self) {
        // Waits before the first read: PassiveDisplay activates a slot first and fills it
        // afterwards.
        co_await Engine::WaitSeconds(kPollInterval);
        if (!self) co_return;
        self->DisplayPassive();
    }
}

void PassiveSlot::DisplayPassive() {
    switch (passiveType_) {
        case PassiveType::Stacking:
        case PassiveType::Aura: DisplayStackingPassive(); break;
        case PassiveType::Timer: DisplayTimerPassive(); break;
        default: break;
    }
}

// Zero or less is written once, when the fill was above zero; repeated empty polls leave the image
// alone.
void PassiveSlot::WriteFill(float fraction) {
    Engine::Image* fill = filledOverlay.get();
    if (!fill) return;
    if (fraction > 0.f)
        fill->SetFillAmount(fraction);
    else if (fill->fillAmount() > 0.f)
        fill->SetFillAmount(0.f);
}

void PassiveSlot::DisplayStackingPassive() {
    Passives::IPassiveDisplayable* component = passiveComponent();
    if (!component) return;
    // Truncated to a whole number, so 3.9 shows as 3 and the text is rewritten only when the whole
    // number changes.
    const int value = static_cast<int>(component->GetPassiveDisplayable());
    if (value != previousValue_) {
        if (Engine::Text* t = stacksText.get()) t->SetText(Foundation::Utils::FormatNumber10k(value, 0));
        previousValue_ = value;
    }
    WriteFill(component->GetPassiveDisplayablePercent());
}

void PassiveSlot::DisplayTimerPassive() {
    Passives::IPassiveDisplayable* component = passiveComponent();
    if (!component) return;
    const float seconds = component->GetPassiveDisplayable();
    const float fraction = component->GetPassiveDisplayablePercent();
    if (seconds > 0.f) {
        Show(timerText, true);
        if (Engine::Text* t = timerText.get()) t->SetText(Engine::FormatNumber(seconds, "N0"));
    } else {
        Show(timerText, false);
    }
    WriteFill(fraction);
}

void PassiveSlot::ButtonDown() {
    buttonState_ = ButtonStates::Down;
    held_ = true;
}

void PassiveSlot::Tick() {
    if (held_) ShowTooltip(Engine::Time::unscaledDeltaTime());
}

void PassiveSlot::ShowTooltip(float deltaTime) {
    Passives::IPassiveDisplayable* component = passiveComponent();
    if (!component) return;
    // The tick that reaches the limit still returns, and the next one raises the event: were the
    // limit 0.5 with ticks of 0.25, the third tick would show the tooltip.
    if (pressTimer_ < tooltipTriggerTime) {
        pressTimer_ += deltaTime;
        return;
    }
    if (buttonState_ == ButtonStates::Pressed) return;
    buttonState_ = ButtonStates::Pressed;
    Foundation::GameStaticEvents::InvokeShowPassiveTooltipEvent(passiveName_, passiveId_, component, ButtonStates::Pressed, tooltipTr.get());
}

void PassiveSlot::ButtonUp() {
    held_ = false;
    pressTimer_ = 0.f;
    buttonState_ = ButtonStates::Up;
    // Sent after short taps too, and with a null source if that has gone; PassiveDisplay's handler
    // does not read the source on Up.
    Foundation::GameStaticEvents::InvokeShowPassiveTooltipEvent(passiveName_, passiveId_, passiveComponent(), ButtonStates::Up, tooltipTr.get());
}

}  // namespace Duskreach::UI
