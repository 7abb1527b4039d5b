#pragma once
// One step of a class's basic-attack combo: a melee swing or a shot, how hard it hits, how far
// the character lunges, what it may apply and which sounds and impact it uses. The character
// keeps its own copies of the steps; a copy's damage record is its own, while its projectile,
// conditions, sounds and impact effect stay shared with the designer asset.
#include "combat/damage_parameters.h"
#include "engine/save/json.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <optional>
#include <string>

namespace Duskreach::Abilities {
class ImpactEffectSO;
class ProjectileData;
}  // namespace Duskreach::Abilities

namespace Duskreach::Combat {

class ConditionParameters;

class ComboDataSO {
public:
    bool rangedCombo = false;
    int comboIndex = 1;
    DamageParameters damageParameters;
    std::shared_ptr<const Abilities::ProjectileData> projectile;
    float projectileRange = 0.f;
    float attackMotionImpulse = 1.f;
    std::shared_ptr<const ConditionParameters> conditionParameters;
    Player::SkillAction actionType = Player::SkillAction::NormalAttack;
    std::optional<Foundation::SoundEffectSO> startComboSfx;
    std::optional<Foundation::SoundEffectSO> comboAttackSfx;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;

    // A copy whose damage record is its own.
    ComboDataSO Clone() const { return *this; }
    // Adds (Downgrade subtracts) the upgrade's base damage, multiplier, the five damage and crit
    // bonuses and its projectile range. Variance and the reagent, reaction and HP-share bonuses
    // stay.
    ComboDataSO& Upgrade(const ComboDataSO& upgrade);
    ComboDataSO& Downgrade(const ComboDataSO& downgrade);
    void ChangeProjectile(std::shared_ptr<const Abilities::ProjectileData> p) { projectile = std::move(p); }
    // Takes the conditions when it has none, else merges them into a new bundle. Whoever was
    // handed the old bundle shares it and keeps it.
    void AddConditions(const std::shared_ptr<const ConditionParameters>& conditions);
    void PreloadPoolableObjects() const;
    // The attack-details window's text of this step (combat/basic_attack_texts.h).
    std::string GetDescription() const;
};

void from_json(const Engine::Json& json, ComboDataSO& combo);

}  // namespace Duskreach::Combat
