#pragma once
// Verdant Embrace: a hit from an enemy may, by chance, strike every enemy around the player
// and heal a share of the player's higher attacking stat, then rests for a cooldown.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetVerdantEmbrace : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetVerdantEmbrace";
    static constexpr const char* kIdentifier = "Verdant Embrace";
    static constexpr int kTargets = 30;

    Combat::DamageParameters damageParameters{.baseDamage = 30.f, .multiplier = 1.f};
    Combat::ConditionParameters conditionParameters;
    float triggerChance = 25.f;     // percent per enemy hit taken
    float percentHpRecover = 10.f;  // percent of the higher of ATK and MAG
    float cooldown = 4.f;
    float radius = 2.5f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearVerdantEmbraceComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetVerdantEmbrace& asset);
    std::string PassiveIdentifier() const override { return GearSetVerdantEmbrace::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentTimer_; }
    float GetPassiveDisplayablePercent() const override { return onCooldown_ && cooldown_ > 0.f ? 1.f - currentTimer_ / cooldown_ : 0.f; }
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, highestDamageDealt_, healthRecovered_, 0}; }
    void LoadPassiveData(int value1, int value2, int value3, int) override;
    int healthRecovered() const { return healthRecovered_; }
    bool onCooldown() const { return onCooldown_; }

private:
    void OnTakeDamage(float hpFraction, int currentHp, const Combat::DamageResult& hit);
    static Engine::Routine StartCooldown(Engine::Handle<GearVerdantEmbraceComponent> self);

    // The component's own copy: the strike's type follows the player, the asset stays as made.
    Combat::DamageParameters damageParameters_;
    Combat::ConditionParameters conditionParameters_;
    float triggerChance_ = 0.f;  // percent
    float radius_ = 0.f;
    float percentHpRecover_ = 0.f;  // fraction
    float cooldown_ = 0.f;
    float currentTimer_ = 0.f;
    int healthRecovered_ = 0;
    bool onCooldown_ = false;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
