#pragma once
// AzureSky: every reaction the player causes adds a stack that restores mana in proportion to
// what is missing, raises maximum mana for the rest of the run and bursts magically round the
// reacting enemy, harder with every stack. Stacks and added mana ride in its counters.
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::Combat {
class Reaction;
}

namespace Duskreach::SetEffects {

class GearSetAzureSky : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetAzureSky";
    static constexpr const char* kIdentifier = "Azure Sky";
    static constexpr float kMpRecoveryDamp = 0.005f;
    static constexpr float kBurstDelay = 0.483f;
    static constexpr int kTargets = 36;

    int azureBurstParamBase = 20;
    float azureBurstParamMultiplier = 60.f;  // percent
    float azureStackMultiplier = 2.f;         // percent
    int additionalMpAdded = 2;
    float azureBurstRadius = 2.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearAzureSkyComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetAzureSky& asset);
    std::string PassiveIdentifier() const override { return GearSetAzureSky::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentStacks_); }
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, highestDamageDealt_, totalMpAdded_, currentStacks_}; }
    void LoadPassiveData(int value1, int value2, int value3, int value4) override;
    int currentStacks() const { return currentStacks_; }
    int totalMpAdded() const { return totalMpAdded_; }

private:
    void UndoEffect() override;
    void OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);
    int BurstBase() const;
    static Engine::Routine Burst(Engine::Handle<GearAzureSkyComponent> self, Engine::Vec3 at);

    bool active_ = false;
    int burstBase_ = 0;
    float burstMultiplier_ = 0.f;
    float stackMultiplier_ = 0.f;
    int additionalMpAdded_ = 0;
    float burstRadius_ = 0.f;
    int totalMpAdded_ = 0;
    int currentStacks_ = 0;
};

}  // namespace Duskreach::SetEffects
