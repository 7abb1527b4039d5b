/*
 * Pairs a designer asset, which holds the tuning, with the component that carries out the effect
 * on the player. The component keeps its own copies of the buff and the cooldown beside its
 * running state, and the HUD polls that state through the displayable getters. Removal goes
 * through RemoveEffect of the base class, which calls UndoEffect before the object is destroyed.
 */
#pragma once
// Radiant Grace: skill C reported executed gives a buff, then the effect rests for a cooldown.
#include "combat/buff_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetRadiantGrace : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetRadiantGrace";
    static constexpr const char* kIdentifier = "Radiant Grace";

    Combat::BuffParameters onUltBuffs;
    float cooldownTime = 12.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearRadiantGraceComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetRadiantGrace& asset);
    std::string PassiveIdentifier() const override { return GearSetRadiantGrace::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return cooldownTimer_; }
    // Fills from 0 to 1 as the timer falls: with a cooldown of 12 and 3 left it gives 0.75. The
    // test on cooldownTime_ keeps a zero cooldown from dividing by zero.
    float GetPassiveDisplayablePercent() const override {
        return onCooldown_ && cooldownTime_ > 0.f ? 1.f - cooldownTimer_ / cooldownTime_ : 0.f;
    }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool onCooldown() const { return onCooldown_; }

private:
    // The wait runs as a routine of its own, so it has to be stopped before the component goes.
    void UndoEffect() override { cooldownRoutine_.Kill(); }
    void OnAbilityExecuted(Player::SkillAction skill);
    static Engine::Routine Cooldown(Engine::Handle<GearRadiantGraceComponent> self);

    Combat::BuffParameters onUltBuffs_;
    float cooldownTime_ = 0.f;
    float cooldownTimer_ = 0.f;
    bool onCooldown_ = false;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
