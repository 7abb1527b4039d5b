#pragma once
// The player's stamina: paid by dodges and sprints and drained by toggled skills that use it; it
// recharges every frame while nothing drains it. It raises nothing; the interface reads it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"

#include <string>

namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Combat {

class MotionEvents;

class Stamina : public Engine::Component {
public:
    // Found on the same object on creation when not set.
    Engine::Handle<MotionEvents> motionEvents;
    Engine::Handle<Player::CharacterEvents> characterEvents;

    float CurrentStamina() const { return currentStamina_; }
    void ConsumeStamina(float staminaCost);
    void ReplenishStamina(float staminaAmount);
    bool HasEnoughStamina(float staminaCost) const { return staminaCost <= currentStamina_; }
    void SetUpStamina(float staminaCapacity, float rechargeRate);
    void ChangeStaminaCapacity(float delta) { maxStamina_ += delta; }
    void ChangeStaminaRechargeRate(float delta) { staminaRechargeRate_ += delta; }
    float GetMaxStamina() const { return maxStamina_; }
    float GetRechargeFraction() const { return maxStamina_ > 0.f ? currentStamina_ / maxStamina_ : 0.f; }
    float RechargeRate() const { return staminaRechargeRate_; }
    bool Recharging() const { return refresh_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Tick() override;

private:
    static Engine::Routine Drain(Engine::Handle<Stamina> self, float costPerSecond, Player::SkillAction skill);
    void HandleToggleCost(const std::string& type, float cost, Player::SkillAction skill);
    void HandleToggleActivated(const std::string& name, bool isOn, Player::SkillAction skill);

    float currentStamina_ = 0.f;
    float maxStamina_ = 0.f;
    float staminaRechargeRate_ = 25.f;
    bool refresh_ = true;
    Engine::RoutineHandle drainCoroutine_;
};

}  // namespace Duskreach::Combat
