#pragma once
// A step of the player's skills that spawns a pooled damage zone, optionally with a boon zone
// and a pull, growing when its data expands, with the impact visual of the activation's element
// and a looping sound. A zone duration of 0 or less lasts until the zone is cancelled. Damage,
// lifetime, frequency and buff upgrades go to the asset's run-time copies.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "abilities/skill_spawn_type.h"
#include "combat/buff_parameters.h"
#include "combat/damage_skill_data.h"
#include "engine/core/scene_load_watch.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>

#include <optional>
#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddDamageZoneSkillEffect : public AbilityEffect,
                                 public IEffectUpgradeable<DamageSkillData>,
                                 public IEffectUpgradeable<Combat::BuffParameters>,
                                 public UI::IDescriptionGetter,
                                 public Utility::IPreloadablePoolObject {
public:
    static constexpr float kMinContactCooldown = 0.1f;

    DamageSkillData damageZoneSkillData;
    // The pool of the zone object.
    std::string damageSkillKey;
    float zoneDuration = 0.f;
    bool isWidth = true;
    SkillSpawnType damageZoneSpawn = SkillSpawnType::OnCasterPoint;
    bool hasBoonZone = false;
    std::optional<Combat::BuffParameters> buffParameters;
    bool hasPullForce = false;
    float pullRadius = 0.f;
    float pullForce = 0.f;
    Engine::LayerMask pullMask;
    // The zone's impact visual per element of the activation.
    std::shared_ptr<const ImpactEffectSO> aquaImpactEffect, ignisImpactEffect, terraImpactEffect, ventiImpactEffect;
    std::optional<Foundation::SoundEffectSO> zoneLoopSfx;
    std::string swappableString;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string Upgradable() const override { return swappableString; }
    void UpgradeEffect(const DamageSkillData& upgrade) override;
    void UpgradeEffect(const Combat::BuffParameters& upgrade) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;
    float GetPullRadius() const { return pullRadius; }
    float GetZoneDuration() const {
        Refresh();
        return zoneDuration_;
    }
    bool runtimeHasBoonZone() const {
        Refresh();
        return hasBoonZone_;
    }
    const DamageSkillData& runtimeSkillData() const {
        Refresh();
        return damageZoneSkillData_;
    }
    // Back to the designer values.
    void ResetRuntimeCopy() const;

private:
    // A new scene starts the run-time copy over; descriptions read it too, hence mutable.
    void Refresh() const {
        if (sceneLoads_.Changed()) ResetRuntimeCopy();
    }

    mutable DamageSkillData damageZoneSkillData_;
    mutable std::optional<Combat::BuffParameters> buffParameters_;
    mutable float zoneDuration_ = 0.f;
    mutable bool hasBoonZone_ = false;
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
