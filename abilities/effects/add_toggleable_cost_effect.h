#pragma once
// A step of a toggled skill that, after a delay, starts its running cost: the mana or stamina
// component drains it while the skill stays on. Upgrades lower the asset's run-time cost.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "engine/core/scene_load_watch.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/skill_action.h"

#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddToggleableCostEffect : public AbilityEffect, public IEffectUpgradeable<float>, public UI::IDescriptionGetter {
public:
    float delay = 0.f;
    std::string costType;
    float costPerSecond = 0.f;
    Player::SkillAction skill = Player::SkillAction::A;
    std::string upgradeable;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string Upgradable() const override { return upgradeable; }
    // Never below 0.
    void UpgradeEffect(const float& upgrade) override;
    std::string GetDescription() const override;
    float runtimeCostPerSecond() const {
        Refresh();
        return costPerSecond_;
    }
    void ResetRuntimeCopy() const { costPerSecond_ = costPerSecond; }

private:
    // A new scene starts the run-time copy over; descriptions read it too, hence mutable.
    void Refresh() const {
        if (sceneLoads_.Changed()) ResetRuntimeCopy();
    }

    mutable float costPerSecond_ = 0.f;
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
