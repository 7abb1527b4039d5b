#pragma once
// Shadow Bastion: the damage the player takes adds up, and at a threshold it strikes every
// living enemy within range with the player's stronger kind of damage and heals a share of
// each hit dealt.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetShadowBastion : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetShadowBastion";
    static constexpr const char* kIdentifier = "Shadow Bastion";

    Combat::DamageParameters damageParameters{.baseDamage = 40.f, .multiplier = 1.f};
    Combat::ConditionParameters conditionParameters;
    int damageTakenThreshold = 300;
    float healPercent = 20.f;  // percent of each hit dealt
    float range = 3.f;
    float cooldown = 6.f;
    // Seconds between the visual and the damage.
    float effectDelay = 0.3f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearShadowBastionComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetShadowBastion& asset);
    std::string PassiveIdentifier() const override { return GearSetShadowBastion::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentDamageTaken_); }
    float GetPassiveDisplayablePercent() const override { return currentCooldown_ > 0.f && cooldown_ > 0.f ? currentCooldown_ / cooldown_ : 0.f; }
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, highestDamageDealt_, healedAmount_, 0}; }
    void LoadPassiveData(int value1, int value2, int value3, int) override;
    int currentDamageTaken() const { return currentDamageTaken_; }
    int healedAmount() const { return healedAmount_; }

private:
    void OnTakeDamage(float hpFraction, int currentHp, const Combat::DamageResult& hit);
    static Engine::Routine CounterStrike(Engine::Handle<GearShadowBastionComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<GearShadowBastionComponent> self);

    Combat::DamageParameters shadowParam_;
    Combat::ConditionParameters shadowBind_;
    float healPercent_ = 0.f;  // fraction
    float range_ = 0.f;
    float cooldown_ = 0.f;
    float effectDelay_ = 0.f;
    float currentCooldown_ = 0.f;
    int damageTakenThreshold_ = 0;
    int currentDamageTaken_ = 0;
    int healedAmount_ = 0;
    bool onCooldown_ = false;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
