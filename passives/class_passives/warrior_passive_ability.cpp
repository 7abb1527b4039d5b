/*
 * Puts the warrior's mark passive on the player, describes it and reads it from JSON. Execution
 * gives the character a mark handler, then copies this asset's tuning into the found or newly
 * installed applier, initializes it and announces it for the class passive row. A user without a
 * character is left untouched.
 */
#include "passives/class_passives/warrior_passive_ability.h"

#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/class_passives/brave_marks_handler.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void WarriorPassiveAbility::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) return;
    character->SetPassiveHandler(std::make_shared<BraveMarksHandlerTemplate>());
    BraveMarksApplier* component = FindOrInstallPassive<BraveMarksApplier>(user, "BraveMarksApplier");
    if (!component) return;
    // Assigned before initialization and on each execution, so an applier that is already
    // installed takes over this asset's values too.
    component->upgrades = applier;
    component->InitializePassiveComponent();
    // The bonus turns from percent into a fraction here: the default 10 arrives as 0.1, while
    // GetDescription prints the same field unscaled as 10%.
    component->InitializePassiveAbility(damageParameters, markDuration, damageTickPeriod, damageBonusPerMark * 0.01f, detonationVfx);
    AnnouncePassive(component, this, false);
}

std::string WarriorPassiveAbility::GetDescription() const {
    using Foundation::Utils;
    const Combat::DamageParameters& p = damageParameters;
    std::string text = Utils::LocalizeString(description, "Table_Characters") + "\n\n";
    // In these formats {0} is the value and {1} the label, although the label is printed first, so
    // the argument order must stay value, then label.
    text += Engine::Format("{1}: {0}\n", Utils::LocalizeString(Combat::ToString(p.damageType), "Table_Stats"), Utils::LocalizeString("DmgType", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", p.baseDamage, Utils::LocalizeString("BaseDmg", "Table_Stats"));
    // Multiplier and variance are stored as fractions: a multiplier of 1.5 shows as 150%.
    text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", p.multiplier * 100.f, Utils::LocalizeString("Multiplier", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}%</color>\n\n", p.damageVariance * 100.f, Utils::LocalizeString("Variance", "Table_Stats"));
    text += Engine::Format("{1}: <color=#FFB51F>{0}s</color>\n", markDuration, Utils::LocalizeString("Warrior_MarkDuration", "Table_Characters"));
    text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", damageBonusPerMark, Utils::LocalizeString("Warrior_MarkDmgBonus", "Table_Characters"));
    return text;
}

void from_json(const Engine::Json& json, WarriorPassiveAbility& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "markDuration", passive.markDuration);
    ReadMember(json, "damageTickPeriod", passive.damageTickPeriod);
    ReadMember(json, "damageBonusPerMark", passive.damageBonusPerMark);
    ReadMember(json, "componentToAdd", passive.applier);
    std::string vfx;
    ReadMember(json, "detonationVfx", vfx);
    // An empty name skips the load and leaves detonationVfx as it was, which is null for a fresh
    // asset.
    if (!vfx.empty()) passive.detonationVfx = Abilities::LoadImpactEffect(vfx);
}

}  // namespace Duskreach::Passives
