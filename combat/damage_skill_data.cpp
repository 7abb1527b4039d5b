/*
 * Merges upgrades into the damage data of a skill and fills that data from JSON. The merge methods
 * change the object in place and return it, so calls can be chained. Most numbers add up over
 * successive upgrades, whereas eases, element, conditions and impact effect are replaced, so for
 * those the last call wins.
 */
#include "combat/damage_skill_data.h"

#include "combat/condition_parameters.h"
#include "combat/impact_effect_so.h"
#include "combat/projectile_data.h"
#include "combat/utils.h"
#include "combat/reaction_effect_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"

#include <algorithm>

namespace Duskreach::Abilities {

namespace {
constexpr float kMinContactCooldown = 0.1f;
}

DamageSkillData& DamageSkillData::UpgradeSkill(const DamageSkillData* upgrade) {
    if (!upgrade) return *this;
    // Only base damage and multiplier are taken over, unlike in Inject: variance and per-hit
    // bonuses of the upgrade are ignored.
    damageParameters.baseDamage += upgrade->damageParameters.baseDamage;
    damageParameters.multiplier += upgrade->damageParameters.multiplier;
    return *this;
}

DamageSkillData& DamageSkillData::UpgradeCollisionData(const DamageSkillData* upgrade) {
    if (!upgrade) return *this;
    initialDelay += upgrade->initialDelay;
    collisionDuration += upgrade->collisionDuration;
    afterCollisionTimer += upgrade->afterCollisionTimer;
    // An ease cannot be summed, so the upgrade's replaces it even when only the timings were meant
    // to change; an upgrade that leaves its ease at the default sets Linear.
    ease = upgrade->ease;
    return *this;
}

DamageSkillData& DamageSkillData::AddSkillDamageStat(float bonus) {
    damageParameters.instanceDamageBonus += bonus;
    return *this;
}

DamageSkillData& DamageSkillData::UpgradeContactCooldown(float seconds) {
    // Taking 0.3 from 0.5 leaves 0.2, while taking it from 0.25 stops at 0.1.
    contactCooldown = std::max(contactCooldown - seconds, kMinContactCooldown);
    return *this;
}

DamageSkillData& DamageSkillData::UpgradeMotionData(const DamageSkillData* upgrade) {
    if (!upgrade) return *this;
    motionSpeed += upgrade->motionSpeed;
    motionAcceleration += upgrade->motionAcceleration;
    // Replaced like the collision ease, while speed and acceleration add up.
    motionEase = upgrade->motionEase;
    return *this;
}

DamageSkillData& DamageSkillData::AddElement(Combat::ElementType element) {
    elementType = element;
    return *this;
}

DamageSkillData& DamageSkillData::AddCondition(std::shared_ptr<const Combat::ConditionParameters> conditions) {
    // The new set replaces the old one without merging. Clones that share the old set keep it,
    // since only this object's pointer changes.
    if (conditions) conditionParameters = std::move(conditions);
    return *this;
}

DamageSkillData& DamageSkillData::SwapImpactEffect(const ImpactEffectSO* impact) {
    if (!impact) return *this;
    // This pointer does not own the effect, and impactEffectAsset is not updated, so the caller
    // has to keep the new effect alive as long as this data uses it.
    impactEffect = impact;
    Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impact->impactVfxPoolKey);
    return *this;
}

const Combat::Element* DamageSkillData::GetElement() const {
    return elementType == Combat::ElementType::None ? nullptr : Combat::Utils::GetElement(elementType);
}

void from_json(const Engine::Json& json, DamageSkillData& data) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "ranged", data.ranged);
    // Anything but a string leaves the projectile as it was.
    if (auto it = json.find("projectile"); it != json.end() && it->is_string())
        data.projectile = LoadProjectileData(it->get<std::string>());
    ReadMember(json, "hasExplosionEffect", data.hasExplosionEffect);
    ReadMember(json, "projectileSize", data.projectileSize);
    ReadMember(json, "damageSkillKey", data.damageSkillKey);
    ReadMember(json, "damageParameters", data.damageParameters);
    ReadMember(json, "elementType", data.elementType);
    // An explicit null counts as absent. Otherwise the set is filled locally first and then stored
    // as const, which lets clones share it.
    if (auto it = json.find("conditionParameters"); it != json.end() && !it->is_null()) {
        Combat::ConditionParameters conditions;
        ReadMember(json, "conditionParameters", conditions);
        data.conditionParameters = std::make_shared<const Combat::ConditionParameters>(std::move(conditions));
    }
    if (auto it = json.find("impactEffect"); it != json.end() && it->is_string()) {
        data.impactEffectAsset = LoadImpactEffect(it->get<std::string>());
        // The raw pointer comes from the owner set just above. A clone copies both, so its pointer
        // stays valid after the original is gone.
        data.impactEffect = data.impactEffectAsset.get();
    }
    ReadMember(json, "isAoe", data.isAoe);
    ReadMember(json, "contactCooldown", data.contactCooldown);
    ReadMember(json, "startRange", data.startRange);
    ReadMember(json, "expandRange", data.expandRange);
    ReadMember(json, "expandDuration", data.expandDuration);
    ReadMember(json, "endRange", data.endRange);
    ReadMember(json, "ease", data.ease);
    ReadMember(json, "initialDelay", data.initialDelay);
    ReadMember(json, "collisionDuration", data.collisionDuration);
    ReadMember(json, "afterCollisionTimer", data.afterCollisionTimer);
    ReadMember(json, "motionSpeed", data.motionSpeed);
    ReadMember(json, "motionAcceleration", data.motionAcceleration);
    ReadMember(json, "motionEase", data.motionEase);
    ReadMember(json, "skillAction", data.skillAction);
    ReadMember(json, "passiveCategory", data.passiveCategory);
}

}  // namespace Duskreach::Abilities
