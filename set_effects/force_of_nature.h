/*
 * Declares the asset, which holds the set's tunable numbers, and the component that does the work
 * on the wearer. The component copies those numbers when it is initialised and afterwards works
 * from its own members. The stack count, the countdown and the recorded changes belong together: a
 * withdrawal clears the count and the records in one go.
 */
#pragma once
// ForceOfNature: each basic attack adds a stack of stat boosts up to a maximum that also grants
// life steal; every stack falls together when no basic attack comes for a while.
#include "combat/stat_change.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <map>
#include <vector>

namespace Duskreach::SetEffects {

class GearSetForceOfNature : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetForceOfNature";
    static constexpr const char* kIdentifier = "Force of Nature";

    std::vector<Combat::StatBoost> statBoosts;
    int maxStacks = 5;
    float stackDuration = 3.f;
    float maxStacksLifesteal = 5.f;  // LIFESTEAL points while full

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearForceOfNatureComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetForceOfNature& asset);
    std::string PassiveIdentifier() const override { return GearSetForceOfNature::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentStacks_); }
    // The share of the countdown already spent: with 3 s in total and 0.75 s left it gives 0.75. A
    // duration of 0 gives 0 and avoids the division.
    float GetPassiveDisplayablePercent() const override { return stacksDuration_ > 0.f ? 1.f - currentStackTimer_ / stacksDuration_ : 0.f; }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    int currentStacks() const { return currentStacks_; }

private:
    void UndoEffect() override;
    void OnAutoAttack(int counter, Engine::Vec3 direction, float atkSpeed, bool ranged);
    void Withdraw();
    void RestartTimer();
    // Static and given a handle, so the routine can notice that its component has gone.
    static Engine::Routine StackTimer(Engine::Handle<GearForceOfNatureComponent> self);

    bool inRun_ = false;
    std::vector<Combat::StatBoost> statBoosts_;
    int maxStacks_ = 0;
    float stacksDuration_ = 0.f;
    float maxStacksLifesteal_ = 0.f;
    int currentStacks_ = 0;
    float currentStackTimer_ = 0.f;
    Engine::RoutineHandle stackTimer_;
    // The changes applied since the last withdrawal, by stat, one entry per stack and listed
    // boost.
    std::map<Combat::Stats, std::vector<Combat::StatChange>> statBoostChanges_;
};

}  // namespace Duskreach::SetEffects
