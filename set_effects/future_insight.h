#pragma once
// FutureInsight: a hit the dodge's immunity lets pass lengthens the evasion and grants a buff,
// then rests for a cooldown. A parried hit is no dodge.
#include "combat/buff_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetFutureInsight : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetFutureInsight";
    static constexpr const char* kIdentifier = "Future Insight";

    Combat::BuffParameters buffParameters;
    float hiFrameDuration = 0.5f;
    float buffDuration = 8.f;  // the effect's cooldown

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearFutureInsightComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetFutureInsight& asset);
    std::string PassiveIdentifier() const override { return GearSetFutureInsight::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool onCooldown() const { return onCooldown_; }

private:
    void OnDamageDodged(const Combat::DamageResult& hit, bool evasion);
    static Engine::Routine StartCooldown(Engine::Handle<GearFutureInsightComponent> self);

    // The asset's own buff: the asset outlives every component it installs.
    const Combat::BuffParameters* evadeBuff_ = nullptr;
    float hiFrameDuration_ = 0.f;
    float cooldown_ = 0.f;
    bool onCooldown_ = false;
    float currentCdTimer_ = 0.f;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
