#pragma once
// Iron Sentinel: every hit the player takes adds a stack, each stack multiplying the stack
// boosts; full stacks give a buff, at most once per cooldown; the stacks fall together when no
// hit comes for a while.
#include "combat/buff_parameters.h"
#include "combat/stat_change.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <map>
#include <vector>

namespace Duskreach::SetEffects {

class GearSetIronSentinel : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetIronSentinel";
    static constexpr const char* kIdentifier = "Iron Sentinel";

    std::vector<Combat::StatBoost> stackableStatBoost;
    Combat::BuffParameters fullStacksBuff;
    int maxStacks = 5;
    float stackDuration = 4.f;
    float fullStacksCooldown = 10.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearIronSentinelComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetIronSentinel& asset);
    std::string PassiveIdentifier() const override { return GearSetIronSentinel::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentStacks_); }
    float GetPassiveDisplayablePercent() const override { return stackDuration_ > 0.f ? 1.f - currentStackTimer_ / stackDuration_ : 0.f; }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    int currentStacks() const { return currentStacks_; }

private:
    void UndoEffect() override;
    void OnCharacterDamaged(const Combat::DamageResult&, float, bool);
    void GiveFullStacksBuff();
    void Withdraw();
    void RestartStackTimer();
    static Engine::Routine StackTimer(Engine::Handle<GearIronSentinelComponent> self);
    static Engine::Routine BuffGate(Engine::Handle<GearIronSentinelComponent> self);

    bool inRun_ = false;
    std::vector<Combat::StatBoost> stackableStatBoost_;
    Combat::BuffParameters fullStacksBuff_;
    int maxStacks_ = 0;
    int currentStacks_ = 0;
    float stackDuration_ = 0.f;
    float fullStacksCooldown_ = 0.f;
    float currentStackTimer_ = 0.f;
    bool fullStacksBuffActive_ = false;
    Engine::RoutineHandle stackTimer_;
    Engine::RoutineHandle cooldown_;
    std::map<Combat::Stats, Combat::StatChange> statBoostChanges_;
};

// One "name: +value" line of a stack boost, the way the stacking effects list them.
std::string StackBoostLine(const Combat::StatBoost& boost);

}  // namespace Duskreach::SetEffects
