/*
 * Takes a damaging object from the pool and sets it up with this activation's values. The values
 * pass through three stages: skillData as designed, upgradedSkillData_ with the upgrades gained in
 * the current scene, and startCopy_, which adds the player's stat, element, conditions and impact
 * visual for one start. Refresh has to run before the middle stage is read or upgraded. The step
 * completes at once, whether or not an object was spawned.
 */
#include "abilities/effects/add_skill_damageable_effect.h"

#include "abilities/ability_data.h"
#include "abilities/utils.h"
#include "combat/combat_entity.h"
#include "combat/damageable_skill.h"
#include "combat/element.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "combat/reaction_effect_data.h"  // reads eases by name
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

void Preload(const ImpactEffectSO* impact) {
    if (impact && !impact->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impact->impactVfxPoolKey);
}

// A missing, non-string or empty entry gives null, so reading the fields again clears a visual the
// data no longer names.
std::shared_ptr<const ImpactEffectSO> ReadImpact(const Engine::Json& data, const char* name) {
    if (auto it = data.find(name); it != data.end() && it->is_string() && !it->get<std::string>().empty())
        return LoadImpactEffect(it->get<std::string>());
    return nullptr;
}

}  // namespace

// Nothing happens at the scene change itself: the first use afterwards replaces the upgraded copy
// with a clone of skillData, which drops the earlier upgrades.
void AddSkillDamageableEffect::Refresh() const {
    if (sceneLoads_.Changed()) upgradedSkillData_ = skillData.Clone();
}

const DamageSkillData& AddSkillDamageableEffect::runtimeSkillData() const {
    Refresh();
    return upgradedSkillData_;
}

void AddSkillDamageableEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Refresh();
    // Without data there is no user, hence no player and no stats, so the block below that reads
    // data is skipped.
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    Combat::EntityStats* stats = player ? player->entityStats.get() : nullptr;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (stats && pools) {
        // Assigned over the last start's copy, so the key's text reuses its room.
        DamageSkillData& clone = startCopy_;
        clone = upgradedSkillData_;
        // The stat goes on this start's copy; added to upgradedSkillData_ it would pile up with
        // every start.
        clone.AddSkillDamageStat(stats->StatValue(Combat::Stats::SKILL_DAMAGE));
        clone.AddElement(data->abilityElement ? data->abilityElement->elementType : Combat::ElementType::None);
        if (data->conditions) clone.AddCondition(data->conditions);
        clone.SwapImpactEffect(Utils::SelectImpactEffect(data->abilityElement, clone.impactEffect, aquaImpactEffect.get(),
                                                         ignisImpactEffect.get(), terraImpactEffect.get(), ventiImpactEffect.get()));
        Engine::Component* pooled = pools->GetFromPool(clone.damageSkillKey, Utils::GetSpawnPoint(*data, skillSpawnPoint));
        // The cast also gives null when the pool returned nothing. That case passes silently, and
        // only an object of the wrong kind is logged.
        if (auto* skill = dynamic_cast<IDamageableSkill*>(pooled)) {
            // Stays zero when the skill is not aligned or the user has no CombatEntity.
            Engine::Vec3 facing{};
            if (alignToDirection)
                if (const auto* combat = user->GetComponent<Combat::CombatEntity>()) facing = Engine::Vec3(combat->currentFacing);
            // Comes before the resets further down, so the skill receives the copy with its shared
            // parts still in place.
            skill->InitializeDamageSkill(stats, clone, facing);
            Engine::Object& o = *skill->GetGameObject();
            const float size = isWidth ? data->abilityWidth : data->abilityRange;
            // The minus sign mirrors the object along x: a size of 3 gives (-3, 3, 3) when
            // counterClockwise is set and (3, 3, 3) otherwise.
            const Engine::Vec3 final{counterClockwise ? -size : size, size, size};
            if (!doesExpand) {
                o.SetLocalScale(final);
            } else {
                // The scale is set outright before the tween, as a pooled object can still carry
                // the size of its last use.
                o.SetLocalScale(clone.startRange);
                Engine::Tweens::LocalScale(o, final, expandDuration, {.ease = ease});
            }
        } else if (pooled) {
            Engine::Log::Error("{} is not a damaging skill object", pooled->object().name());
        }
        // What the copy shares ends with this start, as a copy of its own would.
        clone.projectile.reset();
        clone.conditionParameters.reset();
        clone.impactEffectAsset.reset();
    }
    if (finished) finished();
}

void AddSkillDamageableEffect::UpgradeEffect(const DamageSkillData& upgrade) {
    // Without this, a scene change not yet noticed would wipe the new upgrade at the next use.
    Refresh();
    upgradedSkillData_.UpgradeSkill(&upgrade);
}

std::string AddSkillDamageableEffect::GetDescription() const { return runtimeSkillData().damageParameters.GetDescription(); }

void AddSkillDamageableEffect::PreloadPoolableObjects() {
    // The key and the default visual come from the run-time copy, so a swap made by an upgrade is
    // what gets preloaded; the element visuals come from the asset.
    const DamageSkillData& d = runtimeSkillData();
    if (!d.damageSkillKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(d.damageSkillKey);
    Preload(d.impactEffect);
    for (const auto& impact : {aquaImpactEffect, ignisImpactEffect, terraImpactEffect, ventiImpactEffect}) Preload(impact.get());
}

void AddSkillDamageableEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "skillData", skillData);
    ReadMember(data, "isWidth", isWidth);
    ReadMember(data, "doesExpand", doesExpand);
    ReadMember(data, "alignToDirection", alignToDirection);
    ReadMember(data, "expandDuration", expandDuration);
    ReadMember(data, "ease", ease);
    ReadMember(data, "skillSpawnPoint", skillSpawnPoint);
    ReadMember(data, "counterClockwise", counterClockwise);
    aquaImpactEffect = ReadImpact(data, "aquaImpactEffect");
    ignisImpactEffect = ReadImpact(data, "ignisImpactEffect");
    terraImpactEffect = ReadImpact(data, "terraImpactEffect");
    ventiImpactEffect = ReadImpact(data, "ventiImpactEffect");
    ReadMember(data, "swappable", swappable);
    // Brings the run-time copy in line with the fields just read, without waiting for a scene
    // change. Reading the asset again therefore also drops its upgrades.
    upgradedSkillData_ = skillData.Clone();
}

}  // namespace Duskreach::Abilities::AbilityEffects
