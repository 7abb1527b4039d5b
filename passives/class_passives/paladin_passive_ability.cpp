/*
 * Carries the paladin's passive from JSON data to a parry component on the player. Execution
 * copies the upgrade settings into that component, runs its two setup steps in order and then
 * announces it. Two sets of damage values travel separately: one is the counter-hit's starting
 * damage, the other is what each upgrade injects into it.
 */
#include "passives/class_passives/paladin_passive_ability.h"

#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/class_passives/parry_mastery.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void PaladinPassiveAbility::ExecutePassiveAbility(Engine::Object& user) const {
    // The component finds its character through its parents, so a user without one gets no
    // installation at all.
    if (!user.GetComponent<Player::Character>()) return;
    ParryMastery* component = FindOrInstallPassive<ParryMastery>(user, "ParryMastery");
    if (!component) return;
    // Must be assigned before InitializePassiveComponent, which reads this effect to preload its
    // pooled object.
    component->reactiveDamageVfx = reactiveDamageVfx;
    component->parryChanceIncrease = parryChanceIncrease;
    component->reactiveParryParam = reactiveParryParam;
    component->reactiveDamageDelay = reactiveDamageDelay;
    component->InitializePassiveComponent();
    // Follows the component setup because it announces the parry chance, and may need the
    // character found there to do so.
    component->InitialiazeParryMastery(initialParryChance, reactiveParryDamage);
    AnnouncePassive(component, this, false);
}

std::string PaladinPassiveAbility::GetDescription() const {
    using Foundation::Utils;
    const Combat::DamageParameters& p = reactiveParryDamage;
    std::string text = Utils::LocalizeString(description, "Table_Characters");
    // The chance is already in percent and printed as it stands, 20 as 20%. The multiplier and
    // variance below are fractions and are multiplied by 100.
    text += Engine::Format("\n{1}: <color=#1E87FF>{0}%</color>\n", initialParryChance, Utils::LocalizeString("Paladin_ParryChance", "Table_Characters"));
    text += Engine::Format("{1}: {0}\n", Utils::LocalizeString(Combat::ToString(p.damageType), "Table_Stats"), Utils::LocalizeString("DmgType", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", p.baseDamage, Utils::LocalizeString("BaseDmg", "Table_Stats"));
    text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", p.multiplier * 100.f, Utils::LocalizeString("Multiplier", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}%</color>", p.damageVariance * 100.f, Utils::LocalizeString("Variance", "Table_Stats"));
    return text;
}

void from_json(const Engine::Json& json, PaladinPassiveAbility& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "initialParryChance", passive.initialParryChance);
    ReadMember(json, "reactiveParryDamage", passive.reactiveParryDamage);
    ReadMember(json, "parryChanceIncrease", passive.parryChanceIncrease);
    ReadMember(json, "reactiveParryParam", passive.reactiveParryParam);
    ReadMember(json, "reactiveDamageDelay", passive.reactiveDamageDelay);
    std::string vfx;
    ReadMember(json, "reactiveDamageVfx", vfx);
    // The effect is loaded only when the data gives it a value; otherwise the pointer keeps what
    // it had.
    if (!vfx.empty()) passive.reactiveDamageVfx = Abilities::LoadImpactEffect(vfx);
}

}  // namespace Duskreach::Passives
