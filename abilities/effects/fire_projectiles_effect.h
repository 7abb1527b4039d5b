#pragma once
// A step of the player's skills that fires pooled projectiles of one kind: a fan about the aimed
// direction, or (auto-target mode) a number of shots at enemies found around the player, along
// the player's last movement when none are in range. It reports completion once, when the
// launch is scheduled, not when the shots land. Upgrades write into the projectile kind's
// run-time state, shared by every ability that fires that kind until the next scene load.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_skill_data.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
class ImpactEffectSO;
class ProjectileData;
}  // namespace Duskreach::Abilities

namespace Duskreach::Abilities::AbilityEffects {

class FireProjectilesEffect : public AbilityEffect,
                              public IEffectUpgradeable<DamageSkillData>,
                              public UI::IDescriptionGetter,
                              public Utility::IPreloadablePoolObject,
                              public std::enable_shared_from_this<FireProjectilesEffect> {
public:
    std::shared_ptr<ProjectileData> projectile;
    float initialDelay = 0.f;
    float delayBetweenShots = 0.f;
    bool randomizeDirection = false;
    bool fromFirePoint = false;
    Player::SkillAction skillAction = Player::SkillAction::None;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    bool aquireTargets = false;
    bool randomizeTargets = false;
    int projectileNumber = 1;
    Engine::LayerMask autoLayer;
    std::shared_ptr<const ImpactEffectSO> aquaImpactEffect;
    std::shared_ptr<const ImpactEffectSO> ignisImpactEffect;
    std::shared_ptr<const ImpactEffectSO> terraImpactEffect;
    std::shared_ptr<const ImpactEffectSO> ventiImpactEffect;
    std::string upgradable;

    // Needs the user to be the player; held by a shared pointer, as every effect is.
    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

    std::string Upgradable() const override { return upgradable; }
    // An explosion upgrade switches the kind's explosion on; any other adds its damage and size.
    void UpgradeEffect(const DamageSkillData& skillData) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
