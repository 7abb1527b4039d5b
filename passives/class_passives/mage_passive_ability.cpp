/*
 * Carries the mage's passive from JSON data to the live player. Loading fills the numbers and the
 * look of the marks; execution gives the character a template for the enemy marks, then installs
 * the tempo component, copies the settings into it and announces it. The object itself is not
 * changed by execution, so its description shows the base values and not what upgrades add during
 * play.
 */
#include "passives/class_passives/mage_passive_ability.h"

#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/class_passives/arcane_tempo_handler.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void MagePassiveAbility::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) return;
    // The template is handed over before the tempo component is looked up, so the character keeps
    // its marks even if that component cannot be installed.
    auto handler = std::make_shared<ArcaneMarksHandlerTemplate>();
    handler->look = marks;
    character->SetPassiveHandler(std::move(handler));
    ArcaneTempoHandler* tempo = FindOrInstallPassive<ArcaneTempoHandler>(user, "ArcaneTempoHandler");
    if (!tempo) return;
    // The amounts each upgrade adds go straight into the component's fields, ahead of its two
    // setup calls; the base amounts are passed as arguments to the second.
    tempo->refundAmountIncrement = refundAmountIncrement;
    tempo->refundMpAmountIncrement = refundMpAmountIncrement;
    tempo->damageParametersIncrement = damageParametersIncrement;
    tempo->quickFlowCdReduction = quickFlowCdReduction;
    tempo->InitializePassiveComponent();
    tempo->InitializePassiveAbility(refundAmount, refundMpAmount, damageParameters);
    // Announced last, once the component has all its values.
    AnnouncePassive(tempo, this, false);
}

std::string MagePassiveAbility::GetDescription() const {
    using Foundation::Utils;
    // In the formats below, {1} is the label and {0} the value, so the label is printed first
    // although it is the later argument.
    const Combat::DamageParameters& p = damageParameters;
    std::string text = Utils::LocalizeString(description, "Table_Characters");
    text += Engine::Format("\n{0}\n", Utils::LocalizeString("BaseValues", "Table_Stats"));
    text += Engine::Format("{1}: <color=#FFB51F>{0}</color> s\n", refundAmount, Utils::LocalizeString("CDRefund", "Table_Stats"));
    text += Engine::Format("{1}: <color=#FFB51F>{0}</color>\n", refundMpAmount, Utils::LocalizeString("MPRefund", "Table_Stats"));
    text += Engine::Format("{1}: {0}\n", Utils::LocalizeString(Combat::ToString(p.damageType), "Table_Stats"), Utils::LocalizeString("DmgType", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", p.baseDamage, Utils::LocalizeString("BaseDmg", "Table_Stats"));
    // Multiplier and variance are stored as fractions: 1.5 is shown as 150%. The base damage is a
    // plain number and is not scaled.
    text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", p.multiplier * 100.f, Utils::LocalizeString("Multiplier", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}%</color>\n", p.damageVariance * 100.f, Utils::LocalizeString("Variance", "Table_Stats"));
    return text;
}

void from_json(const Engine::Json& json, MagePassiveAbility& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "refundAmount", passive.refundAmount);
    ReadMember(json, "refundMpAmount", passive.refundMpAmount);
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "refundAmountIncrement", passive.refundAmountIncrement);
    ReadMember(json, "refundMpAmountIncrement", passive.refundMpAmountIncrement);
    ReadMember(json, "damageParametersIncrement", passive.damageParametersIncrement);
    ReadMember(json, "quickFlowCdReduction", passive.quickFlowCdReduction);
    // The JSON keeps this key and the effect's at the top level, while the object groups both in
    // the marks' look.
    ReadMember(json, "markDuration", passive.marks.markDuration);
    std::string vfx;
    ReadMember(json, "detonationEffect", vfx);
    // The data holds the effect as a string to load it by. An empty one loads nothing and leaves
    // the current effect in place.
    if (!vfx.empty()) passive.marks.detonationEffect = Abilities::LoadImpactEffect(vfx);
}

}  // namespace Duskreach::Passives
