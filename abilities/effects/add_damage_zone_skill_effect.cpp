/*
 * Places a pooled damage zone for a player's ability and sets it up from run-time copies of the
 * designer's data. Upgrades change those copies; each activation then clones the damage data and
 * adds what depends on the moment: the player's skill damage, the ability's element, conditions
 * and matching impact visual. The pooled object is positioned and scaled first, then given its
 * damage, lifetime and optional growth, pull and boon. Completion is reported once the set-up is
 * done or skipped, without waiting for the zone to end.
 */
#include "abilities/effects/add_damage_zone_skill_effect.h"

#include "abilities/ability_data.h"
#include "abilities/utils.h"
#include "combat/boon_zone.h"
#include "combat/element.h"
#include "combat/damage_zone.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Abilities::AbilityEffects {

using Foundation::Utils;

// Copies all four values together, so that upgrades to damage, buffs, lifetime and the boon switch
// are dropped as one.
void AddDamageZoneSkillEffect::ResetRuntimeCopy() const {
    damageZoneSkillData_ = damageZoneSkillData;
    buffParameters_ = buffParameters;
    zoneDuration_ = zoneDuration;
    hasBoonZone_ = hasBoonZone;
}

// Part of the upgrade lands outside the damage data: with a collisionDuration of 2, a zone of 5 s
// lasts 7 s, and one with duration 0 lasts 2 s.
void AddDamageZoneSkillEffect::UpgradeEffect(const DamageSkillData& upgrade) {
    Refresh();
    damageZoneSkillData_.UpgradeSkill(&upgrade);
    // A longer hitbox time is a longer life; a zone that lasted until cancelled gets one.
    zoneDuration_ += upgrade.collisionDuration;
    damageZoneSkillData_.UpgradeContactCooldown(upgrade.contactCooldown);
}

void AddDamageZoneSkillEffect::UpgradeEffect(const Combat::BuffParameters& upgrade) {
    Refresh();
    // A buff upgrade turns the boon on even where the designer left it off.
    hasBoonZone_ = true;
    // The first buff is cloned, so later merges change the run-time copy and not the upgrade that
    // supplied it.
    if (!buffParameters_)
        buffParameters_ = upgrade.Clone();
    else
        buffParameters_->MergeBuffs(&upgrade);
}

std::string AddDamageZoneSkillEffect::GetDescription() const {
    Refresh();
    std::string text = damageZoneSkillData_.damageParameters.GetDescription();
    // A duration of zero or less is described as lasting until cancelled.
    if (zoneDuration_ > 0.f)
        text += Engine::Format("{1}: <color=#4BFF4A>{0}</color> seconds\n", zoneDuration_, Utils::LocalizeString("Duration", "Table_Stats"));
    else
        text += Engine::Format("{1}: <color=#4BFF4A>{0}</color>\n", Utils::LocalizeString("UntilCanceled", "Table_Stats"),
                               Utils::LocalizeString("Duration", "Table_Stats"));
    const float c = damageZoneSkillData_.contactCooldown;
    // The first test keeps a zero cooldown out of the division; the second drops the line when the
    // rate itself is zero, as with an infinite cooldown. A cooldown of 0.5 gives 2/s.
    if (c > 0.f && 1.f / c > 0.f)
        text += Engine::Format("{1}: <color=#4BFF4A>{0}/s</color>\n", 1.f / c, Utils::LocalizeString("Frequency", "Table_Stats"));
    if (hasBoonZone_ && buffParameters_)
        text += Engine::Format("\n{0}\n", Utils::LocalizeString("BoonZone", "Table_Stats")) + buffParameters_->GetDescription();
    return text;
}

void AddDamageZoneSkillEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Refresh();
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    // Stats are taken through the player component, so another kind of user has none here and
    // places no zone.
    Combat::EntityStats* stats = player ? player->entityStats.get() : nullptr;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    // The run-time data's own pool key wins; damageSkillKey steps in when that one is empty.
    const std::string& key = damageZoneSkillData_.damageSkillKey.empty() ? damageSkillKey : damageZoneSkillData_.damageSkillKey;
    if (stats && pools && !key.empty()) {
        // Everything added below belongs to this activation alone. On the run-time data the skill
        // damage would add up from one use to the next.
        DamageSkillData clone = damageZoneSkillData_.Clone();
        clone.AddSkillDamageStat(stats->StatValue(Combat::Stats::SKILL_DAMAGE));
        clone.AddElement(data->abilityElement ? data->abilityElement->elementType : Combat::ElementType::None);
        // Skipped when the activation has no conditions, which leaves those already in the damage
        // data.
        if (data->conditions) clone.AddCondition(data->conditions);
        // The choice rests on the ability's element, the visual already in the clone and the four
        // elemental ones.
        clone.SwapImpactEffect(Abilities::Utils::SelectImpactEffect(data->abilityElement, clone.impactEffect, aquaImpactEffect.get(),
                                                                    ignisImpactEffect.get(), terraImpactEffect.get(),
                                                                    ventiImpactEffect.get()));
        if (Engine::Component* pooled = pools->GetFromPool(key, Abilities::Utils::GetSpawnPoint(*data, damageZoneSpawn))) {
            Engine::Object& zoneObject = pooled->object();
            // One measure serves all three axes: with isWidth on, a width of 4 gives a scale of 4,
            // and otherwise the range is used.
            const float size = isWidth ? data->abilityWidth : data->abilityRange;
            zoneObject.SetLocalScale({size, size, size});
            if (auto* zone = zoneObject.GetComponent<Combat::DamageZone>()) {
                zone->InitializeDamageSkill(stats, clone, {});
                // The lifetime is the upgraded one, and a null sound pointer stands for a zone
                // without a loop sound.
                zone->InitializeDamageZone(nullptr, false, false, 0.f, 0.f, zoneDuration_, zoneLoopSfx ? &*zoneLoopSfx : nullptr);
                // Growth starts after the uniform scale above has been set and the zone
                // initialized.
                if (clone.expandRange) zone->StartScalingEffect(clone.startRange, clone.endRange, clone.expandDuration);
                if (hasPullForce) zone->InitializeAttractionForce(pullForce, pullRadius, pullMask);
                // The boon needs the switch, the buffs and a BoonZone on the pooled object; if one
                // is lacking, the zone still deals its damage.
                if (hasBoonZone_ && buffParameters_)
                    if (auto* boon = zoneObject.GetComponent<Combat::BoonZone>()) boon->ActivateBoonZone(*buffParameters_);
            } else {
                Engine::Log::Error("DamageZone not found in {}", zoneObject.name());
            }
        }
    }
    if (finished) finished();
}

void AddDamageZoneSkillEffect::PreloadPoolableObjects() {
    Refresh();
    // The same choice of key as in StartEffect, so the pool that is warmed up is the one the zone
    // is taken from.
    const std::string& key = damageZoneSkillData_.damageSkillKey.empty() ? damageSkillKey : damageZoneSkillData_.damageSkillKey;
    if (!key.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(key);
    // Which element the ability will have is not known here, so the visuals of all four are
    // preloaded where they are set and have a key.
    for (const auto& impact : {aquaImpactEffect, ignisImpactEffect, terraImpactEffect, ventiImpactEffect})
        if (impact && !impact->impactVfxPoolKey.empty())
            Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impact->impactVfxPoolKey);
}

void AddDamageZoneSkillEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    if (auto it = data.find("damageZoneSkillData"); it != data.end() && it->is_object()) {
        ReadMember(data, "damageZoneSkillData", damageZoneSkillData);
        // Keeps the fallback key in step with the loaded damage data; without that object it keeps
        // its previous value.
        damageSkillKey = damageZoneSkillData.damageSkillKey;
    }
    ReadMember(data, "zoneDuration", zoneDuration);
    ReadMember(data, "isWidth", isWidth);
    ReadMember(data, "damageZoneSpawn", damageZoneSpawn);
    ReadMember(data, "hasBoonZone", hasBoonZone);
    // Absent buffs leave the optional as it was, so a zone can have none, which the boon checks
    // elsewhere rely on.
    if (auto it = data.find("buffParameters"); it != data.end() && it->is_object()) {
        Combat::BuffParameters buff;
        ReadMember(data, "buffParameters", buff);
        buffParameters = buff;
    }
    ReadMember(data, "hasPullForce", hasPullForce);
    ReadMember(data, "pullRadius", pullRadius);
    ReadMember(data, "pullForce", pullForce);
    ReadMember(data, "swappableString", swappableString);
    // Pairs each field name with the address of its member, so one loop can fill all four. A
    // missing or empty name leaves that member unchanged.
    for (auto [name, impact] : {std::pair{"aquaImpactEffect", &aquaImpactEffect}, std::pair{"ignisImpactEffect", &ignisImpactEffect},
                                std::pair{"terraImpactEffect", &terraImpactEffect}, std::pair{"ventiImpactEffect", &ventiImpactEffect}})
        if (auto it = data.find(name); it != data.end() && it->is_string() && !it->get<std::string>().empty())
            *impact = LoadImpactEffect(it->get<std::string>());
    ReadMember(data, "zoneLoopSfx", zoneLoopSfx);
    // Must stay last: the run-time copies take the values just read, and a field read after this
    // would not reach them.
    ResetRuntimeCopy();
}

}  // namespace Duskreach::Abilities::AbilityEffects
