#pragma once
// A step of the player's skills that spawns a pooled damaging object (a sweeping area, a slash)
// from the skill's damage data, sized by the activation's range or width, optionally growing,
// mirrored or turned to the player's facing; its impact visual follows the activation's element.
// Damage upgrades go to the asset's run-time copy, which a new scene starts over. Completes at
// once.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "abilities/skill_spawn_type.h"
#include "combat/damage_skill_data.h"
#include "engine/core/scene_load_watch.h"
#include "engine/flow/ease.h"
#include "foundation/shared/i_description_getter.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddSkillDamageableEffect : public AbilityEffect,
                                 public IEffectSwappable,
                                 public IEffectUpgradeable<DamageSkillData>,
                                 public UI::IDescriptionGetter,
                                 public Utility::IPreloadablePoolObject {
public:
    DamageSkillData skillData;
    bool isWidth = false;
    bool doesExpand = false;
    bool alignToDirection = false;
    float expandDuration = 0.f;
    Engine::Ease ease = Engine::Ease::Default;
    SkillSpawnType skillSpawnPoint = SkillSpawnType::OnCasterPoint;
    bool counterClockwise = false;
    std::shared_ptr<const ImpactEffectSO> aquaImpactEffect, ignisImpactEffect, terraImpactEffect, ventiImpactEffect;
    std::string swappable;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string Swappable() const override { return swappable; }
    void SwapEffects(const std::shared_ptr<AbilityEffect>&) override {}
    std::string Upgradable() const override { return swappable; }
    void UpgradeEffect(const DamageSkillData& upgrade) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;
    const DamageSkillData& runtimeSkillData() const;

private:
    void Refresh() const;
    mutable DamageSkillData upgradedSkillData_;
    DamageSkillData startCopy_;  // what a start hands its skill object
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
