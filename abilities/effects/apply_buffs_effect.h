#pragma once
// A step of the player's skills that applies a buff bundle to a living player and announces the
// end of the buffs for its slot. Upgrades merge into the asset's run-time copy of the buff.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/buff_parameters.h"
#include "engine/core/scene_load_watch.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/skill_action.h"

#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class ApplyBuffsEffect : public AbilityEffect, public IEffectUpgradeable<Combat::BuffParameters>, public UI::IDescriptionGetter {
public:
    Combat::BuffParameters parameters;
    Player::SkillAction skill = Player::SkillAction::None;
    std::string upgradeable;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string Upgradable() const override { return upgradeable; }
    void UpgradeEffect(const Combat::BuffParameters& upgrade) override {
        Refresh();
        mergedParameters_.MergeBuffs(&upgrade);
    }
    std::string GetDescription() const override { return mergedParameters().GetDescription(); }
    const Combat::BuffParameters& mergedParameters() const {
        Refresh();
        return mergedParameters_;
    }
    // Back to the designer buff (on the first use in each scene).
    void ResetRuntimeCopy() const { mergedParameters_ = parameters.Clone(); }

private:
    // A new scene starts the run-time copy over; descriptions read it too, hence mutable.
    void Refresh() const {
        if (sceneLoads_.Changed()) ResetRuntimeCopy();
    }

    mutable Combat::BuffParameters mergedParameters_;
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
