#pragma once
// DragonOath: steps and basic attacks fill a gauge; a full gauge breathes fire at the next basic
// attack with an enemy close by: every enemy within the radius takes a burn hit with a share of
// its HP (a smaller share for bosses) and starts burning. The gauge stays empty while it cools.
#include "combat/damage_parameters.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetDragonOath : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetDragonOath";
    static constexpr const char* kIdentifier = "Dragon Oath";
    static constexpr int kStepStacks = 2;
    static constexpr int kAttackStacks = 10;
    // The breath may start for an enemy this much beyond its radius.
    static constexpr float kReachMargin = 2.f;
    static constexpr int kTargets = 36;

    int actionStacks = 100;
    float percentOfHpDamage = 5.f;      // percent points
    float bossPercentOfHpDamage = 1.f;  // percent points
    float radius = 2.5f;
    float cooldown = 8.f;
    float burnDuration = 3.f;
    Combat::DamageParameters damageParams{.damageType = Combat::DamageType::Adaptive, .baseDamage = 30.f, .multiplier = 1.f};

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearDragonOathComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetDragonOath& asset);
    void InitializePassiveComponent() override;
    std::string PassiveIdentifier() const override { return GearSetDragonOath::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return cooldownTimer_ > 0.f ? cooldownTimer_ : static_cast<float>(currentStacks_); }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? cooldownTimer_ / cooldown_ : 0.f; }
    int gauge() const { return currentStacks_; }

private:
    void OnMotionStep();
    void OnAutoAttack(int counter, Engine::Vec3 direction, float atkSpeed, bool ranged);
    void CheckActivation();
    static Engine::Routine ApplyAreaDamage(Engine::Handle<GearDragonOathComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<GearDragonOathComponent> self);

    bool inRun_ = false;
    int actionStacks_ = 0;
    float percentOfHp_ = 0.f;
    float bossPercentOfHp_ = 0.f;
    float radius_ = 0.f;
    float cooldown_ = 0.f;
    float burnDuration_ = 0.f;
    Combat::DamageParameters damageParams_;
    int currentStacks_ = 0;
    float cooldownTimer_ = 0.f;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
