#pragma once
// A step of the player's skills that throws one pooled boomerang at the aimed point; it comes
// back to the thrower on its own. It reports completion at once, when the throw is scheduled.
// Upgrades go into the effect's run-time copy of its damage data, started over from the
// designer values on every scene load and shared by every ability that holds this effect.
#include "engine/core/scene_load_watch.h"
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "abilities/skill_spawn_type.h"
#include "combat/damage_skill_data.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <optional>
#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddBoomerangEffect : public AbilityEffect,
                           public IEffectUpgradeable<DamageSkillData>,
                           public UI::IDescriptionGetter,
                           public Utility::IPreloadablePoolObject,
                           public std::enable_shared_from_this<AddBoomerangEffect> {
public:
    SkillSpawnType skillSpawnType = SkillSpawnType::OnCasterPoint;
    DamageSkillData skillData;
    Engine::LayerMask layerMask;
    std::optional<Foundation::SoundEffectSO> rotationSfx;
    std::string upgradeable;

    // Throws only for the player; reports completion in every case.
    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

    std::string Upgradable() const override { return upgradeable; }
    void UpgradeEffect(const DamageSkillData& upgrade) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;

    // The run-time copy of skillData for this scene.
    const DamageSkillData& RuntimeSkillData() const;

private:
    friend struct BoomerangLaunch;
    DamageSkillData& Runtime() const;

    mutable std::optional<DamageSkillData> _skillData;
    mutable Engine::SceneLoadWatch sceneLoads_;
    // The copy each throw hands to its boomerang, kept so that a throw copies into held storage.
    DamageSkillData throwData_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
