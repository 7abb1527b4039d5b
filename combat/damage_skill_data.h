#pragma once
// Designer data of one damaging part of a skill: the damage and what the hits carry, the pooled
// object to spawn, its area and how it grows, the timing of its hitbox and the motion of a moving
// damage object. Skill effects keep a clone per scene and upgrade the clone; every hit set up
// from it clones its damage parameters again.
//
// The merge operations change the instance they are called on and return it; an argument that
// is none leaves it unchanged.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/flow/ease.h"
#include "engine/save/json.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <string>

namespace Duskreach::Combat {
class ConditionParameters;
class Element;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities {

class ImpactEffectSO;
class ProjectileData;

class DamageSkillData {
public:
    bool ranged = false;
    std::shared_ptr<ProjectileData> projectile;
    bool hasExplosionEffect = false;
    Engine::Vec3 projectileSize{};
    std::string damageSkillKey;
    Combat::DamageParameters damageParameters;
    Combat::ElementType elementType = Combat::ElementType::None;
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;
    const ImpactEffectSO* impactEffect = nullptr;
    // Keeps a read impact asset alive for impactEffect.
    std::shared_ptr<const ImpactEffectSO> impactEffectAsset;
    bool isAoe = false;
    float contactCooldown = 1.f;
    Engine::Vec3 startRange{1.f, 1.f, 1.f};
    bool expandRange = false;
    float expandDuration = 0.f;
    Engine::Vec3 endRange{1.f, 1.f, 1.f};
    Engine::Ease ease = Engine::Ease::Linear;
    float initialDelay = 0.f;
    float collisionDuration = 0.f;
    float afterCollisionTimer = 0.f;
    float motionSpeed = 0.f;
    float motionAcceleration = 0.f;
    Engine::Ease motionEase = Engine::Ease::Linear;
    Player::SkillAction skillAction = Player::SkillAction::None;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;

    // Every field copied; the damage parameters are the clone's own, the projectile, conditions
    // and impact effect stay shared until replaced.
    DamageSkillData Clone() const { return *this; }
    DamageSkillData& UpgradeSkill(const DamageSkillData* upgrade);
    DamageSkillData& UpgradeCollisionData(const DamageSkillData* upgrade);
    DamageSkillData& AddSkillDamageStat(float bonus);
    // Never below 0.1 s, so a lasting object keeps hitting at a bounded rate.
    DamageSkillData& UpgradeContactCooldown(float seconds);
    DamageSkillData& UpgradeMotionData(const DamageSkillData* upgrade);
    DamageSkillData& AddElement(Combat::ElementType element);
    DamageSkillData& AddCondition(std::shared_ptr<const Combat::ConditionParameters> conditions);
    // Also asks the pools to load the new effect's visual.
    DamageSkillData& SwapImpactEffect(const ImpactEffectSO* impact);

    // The designer element of elementType; none for None.
    const Combat::Element* GetElement() const;
};

// Reads the designer fields. "impactEffect" and "projectile" name assets by address; a missing
// asset is logged and left none.
void from_json(const Engine::Json& json, DamageSkillData& data);

}  // namespace Duskreach::Abilities
