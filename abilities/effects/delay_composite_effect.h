#pragma once
// A step that holds other steps: after a fixed delay it starts its children for the same
// activation, as long as the user is still alive and active. Towards the ability it stands in
// for them: it counts their completions (it reports none itself), offers their element and
// conditions, forwards swaps and upgrades and describes and preloads them. When the children
// never start (the user died, went or was switched off), the activation never completes.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/buff_parameters.h"
#include "combat/damage_skill_data.h"
#include "foundation/shared/i_description_getter.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Abilities::AbilityEffects {

class DelayCompositeEffect : public AbilityEffect,
                             public IAbilityMods,
                             public IEffectSwappable,
                             public IEffectUpgradeable<DamageSkillData>,
                             public IEffectUpgradeable<Combat::BuffParameters>,
                             public IEffectUpgradeable<float>,
                             public UI::IDescriptionGetter,
                             public Utility::IPreloadablePoolObject {
public:
    float secondsToDelay = 0.f;
    std::vector<std::shared_ptr<AbilityEffect>> delayedEffects;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    int GetEffectCount() const override;
    void ReadFields(const Engine::Json& data) override;

    const Combat::Element* GetElement() const override;
    std::shared_ptr<const Combat::ConditionParameters> GetConditionParameters() const override;
    std::string Swappable() const override { return kDelayedComposite; }
    void SwapEffects(const std::shared_ptr<AbilityEffect>& swapper) override;
    // One key serves the three upgrade types.
    std::string Upgradable() const override;
    void UpgradeEffect(const DamageSkillData& upgrade) override;
    void UpgradeEffect(const Combat::BuffParameters& upgrade) override;
    void UpgradeEffect(const float& upgrade) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;

private:
    template <class T>
    void Forward(const T& upgrade);

    // The children as the last start took them: later starts share the list while it stays the
    // same, and a swap since makes the next start take a fresh one.
    std::shared_ptr<const std::vector<std::shared_ptr<AbilityEffect>>> startedChildren_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
