/*
 * Keeps a stamina value between costs and recharge. Dodges and direct calls take from it at once,
 * while a toggled skill starts a drain routine that takes a share each frame. The flag refresh_
 * decides whether Tick recharges: a toggle cost clears it, and switching off or running dry sets
 * it again.
 */
#include "combat/stamina.h"

#include "combat/motion_events.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"
#include "combat/character_events.h"

#include <algorithm>

namespace Duskreach::Combat {

namespace {
constexpr const char* kStaminaCost = "Stamina";
}

void Stamina::ConsumeStamina(float staminaCost) {
    const float left = currentStamina_ - staminaCost;
    // A cost above what is left empties the bar: 20 less 25 gives 0, not -5. Callers that must
    // refuse such a cost ask HasEnoughStamina first.
    currentStamina_ = left <= 0.f ? 0.f : left;
}

void Stamina::ReplenishStamina(float staminaAmount) { currentStamina_ = std::min(currentStamina_ + staminaAmount, maxStamina_); }

void Stamina::SetUpStamina(float staminaCapacity, float rechargeRate) {
    // Setting up also fills the bar to the new capacity.
    currentStamina_ = maxStamina_ = staminaCapacity;
    staminaRechargeRate_ = rechargeRate;
}

void Stamina::OnCreate() {
    // A handle set beforehand is kept.
    if (!motionEvents) motionEvents = object().GetComponent<MotionEvents>();
    if (!characterEvents) characterEvents = object().GetComponent<Player::CharacterEvents>();
}

void Stamina::OnEnable() {
    if (MotionEvents* m = motionEvents.get()) Keep(m->OnDodge.Subscribe(this, &Stamina::ConsumeStamina));
    if (Player::CharacterEvents* ce = characterEvents.get()) {
        Keep(ce->OnStaminaCapacityChanged.Subscribe(this, &Stamina::ChangeStaminaCapacity));
        Keep(ce->OnStaminaRechargeRateChanged.Subscribe(this, &Stamina::ChangeStaminaRechargeRate));
        Keep(ce->OnToggleableAbilityCost.Subscribe(this, &Stamina::HandleToggleCost));
    }
    Keep(Foundation::GameStaticEvents::OnToggleableAbilityActivated.Subscribe(this, &Stamina::HandleToggleActivated));
}

void Stamina::Tick() {
    if (refresh_ && currentStamina_ < maxStamina_)
        currentStamina_ = std::min(currentStamina_ + Engine::Time::deltaTime() * staminaRechargeRate_, maxStamina_);
}

Engine::Routine Stamina::Drain(Engine::Handle<Stamina> self, float costPerSecond, Player::SkillAction skill) {
    for (;;) {
        // Waiting first means the frame of the toggle costs nothing. At 10 per second, 30 stamina
        // lasts about 3 seconds.
        co_await Engine::NextFrame();
        // The component may have gone during the wait, so the handle is tested after each resume.
        if (!self) co_return;
        self->currentStamina_ = std::max(self->currentStamina_ - Engine::Time::deltaTime() * costPerSecond, 0.f);
        if (self->currentStamina_ <= 0.f) {
            // Set before the event goes out, so its listeners already see the stamina as
            // recharging.
            self->refresh_ = true;
            Foundation::GameStaticEvents::InvokeAbilityToggledOffEvent(skill);
            co_return;
        }
    }
}

void Stamina::HandleToggleCost(const std::string& type, float cost, Player::SkillAction skill) {
    if (type != kStaminaCost) return;
    refresh_ = false;
    // One drain at a time: without this a second toggle would leave two routines draining
    // together.
    drainCoroutine_.Kill();
    drainCoroutine_ = Engine::Routines::Start(*this, Drain(this, cost, skill));
}

void Stamina::HandleToggleActivated(const std::string& /*name*/, bool isOn, Player::SkillAction /*skill*/) {
    if (isOn) return;
    refresh_ = true;
    drainCoroutine_.Kill();
}

}  // namespace Duskreach::Combat
