#pragma once
// BruteForce: every combo step deals more per hit, and more again while the player's HP is at
// or below a share of its maximum. The bonuses sit on the character's own combo steps.
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetBruteForce : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetBruteForce";
    static constexpr const char* kIdentifier = "Brute Force";

    float normalAttackUpgradePercent = 10.f;  // percent points per hit
    float healthPercentThreshold = 40.f;      // percent of maximum HP
    float additionalUpgradePercent = 15.f;    // percent points more while low

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearBruteForceComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetBruteForce& asset);
    std::string PassiveIdentifier() const override { return GearSetBruteForce::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayablePercent() const override { return upgraded_ ? 0.f : 1.f; }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool upgraded() const { return upgraded_; }

private:
    void UndoEffect() override;
    void OnHpChanged(float hpFraction, int currentHp);
    void Update(float bonus);

    bool inRun_ = false;
    float normalBonus_ = 0.f;
    float additionalBonus_ = 0.f;
    float threshold_ = 0.f;  // fraction
    bool upgraded_ = false;
};

}  // namespace Duskreach::SetEffects
