#pragma once
// A step of the player's skills that arms the player's own hitboxes (the damage sources that
// take their set-up from its combat hub) for the skill's hits: damage, element, conditions,
// impact visual, slot and category, each only when its switch is on. Damage upgrades go to the
// asset's run-time copy, which a new scene starts over. Completes at once.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/damage_skill_data.h"
#include "combat/element_type.h"
#include "engine/core/scene_load_watch.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Abilities::AbilityEffects {

class AddDamageConfigEffect : public AbilityEffect,
                              public IEffectSwappable,
                              public IEffectUpgradeable<DamageSkillData>,
                              public UI::IDescriptionGetter,
                              public Utility::IPreloadablePoolObject {
public:
    std::string swappable;
    bool configDamage = false;
    Combat::DamageParameters damageParameters;
    bool isAoe = true;
    bool configElement = false;
    bool overrideElement = false;
    Combat::ElementType damageElement = Combat::ElementType::None;
    bool configConditions = false;
    bool overrideConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> damageConditions;
    bool configImpactEffect = false;
    std::shared_ptr<const ImpactEffectSO> damageImpactEffect;
    bool configSkillAction = false;
    Player::SkillAction skillAction = Player::SkillAction::A;
    bool configPassiveCategory = false;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string Swappable() const override { return swappable; }
    // A swap replaces the whole step in the ability's list.
    void SwapEffects(const std::shared_ptr<AbilityEffect>&) override {}
    std::string Upgradable() const override { return swappable; }
    // Adds the base, multiplier and the per-hit crit, reagent, reaction, damage and HP-share
    // bonuses; the variance and the physical and elemental bonuses stay.
    void UpgradeEffect(const DamageSkillData& upgrade) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;
    const Combat::DamageParameters& runtimeDamage() const;

private:
    void Refresh() const;
    mutable Combat::DamageParameters damageParameters_;
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
